/*
 * Gives the older windows a text list over QListWidget, a modal one-line prompt, and two checks
 * that raise on unacceptable SQL fragments. The list keeps its order by sorting again after each
 * addition while its sorted flag is on. The prompt is a private form that InputBox creates, runs
 * and frees within one call. The checks only accept or raise; they never change the text, so the
 * caller goes on using its own string.
 */
#include "framework/legacy/Controles.h"

#include "db/Query.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Exception.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* parent, const QString& name, vcl::Component* owner)
    : QListWidget(parent), vcl::Control(this, owner, name)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // In a Qt item view the mouse events arrive at the viewport, not at the list widget itself.
    watchMouse(viewport());
}

// Switching sorting off keeps the items in their present order; the order in which they were added
// is not restored.
void ListBox::SetSorted(bool s)
{
    sorted_ = s;
    setSortingEnabled(s);
    if (s) sortItems();
}

QStringList ListBox::Items() const
{
    QStringList l;
    for (int i = 0; i < count(); ++i) l << item(i)->text();
    return l;
}

void ListBox::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
    if (sorted_) sortItems();
}

void ListBox::Add(const QString& texto)
{
    addItem(texto);
    if (sorted_) sortItems();
}

void ListBox::Delete(int index)
{
    if (index < 0 || index >= count()) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete takeItem(index);
}

int ListBox::IndexOf(const QString& texto) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == texto) return i;
    return -1;
}

void ListBox::SetItemIndex(int index)
{
    setCurrentRow(index);
}

QString ListBox::Selected() const
{
    const int i = currentRow();
    return i >= 0 && i < count() ? item(i)->text() : QString();
}

// ---------------------------------------------------------------- InputBox

namespace {

// The form behind InputBox. Its buttons only carry a ModalResult, which ends the modal run;
// InputBox then reads Edit1 from the form, which still exists.
class TInputBox : public vcl::Form {
public:
    TInputBox(vcl::Component* owner, const QString& caption, const QString& prompt, const QString& padrao)
        : vcl::Form(owner, u"InputBox"_s)
    {
        vcl::FormBuilder b(this);
        b.form().caption(caption);
        SetBorderStyle(vcl::bsDialog);
        Position = vcl::poScreenCenter;
        auto* layout = new QVBoxLayout(this);
        b.add(VCL_M(Label1), this).caption(prompt).in(layout);
        b.add(VCL_M(Edit1), this).with([&padrao](vcl::Edit* e) { e->SetText(padrao); }).in(layout);
        auto* botoes = new QHBoxLayout;
        botoes->addStretch();
        b.add(VCL_M(B_OK), this).caption(u"OK"_s).with([](vcl::Button* bt) { bt->ModalResult = vcl::mrOk; })
            .in(botoes);
        b.add(VCL_M(B_Cancela), this).caption(u"Cancelar"_s)
            .with([](vcl::Button* bt) { bt->ModalResult = vcl::mrCancel; }).in(botoes);
        layout->addLayout(botoes);
        // Lets the form's FormKeyDown see Enter before the focused control does.
        KeyPreview = true;
        b.form().onKeyDown(&TInputBox::FormKeyDown).onShow(&TInputBox::FormShow);
    }
    // Enter confirms, as in the platform's input box.
    void FormKeyDown(vcl::Component*, int& key, vcl::ShiftState)
    {
        if (key != vcl::VK_RETURN) return;
        // A zeroed key counts as handled, so the focused control does not act on the same Enter.
        key = 0;
        B_OK->Click();
    }
    // Runs at show time because focus needs a visible window. The default text is selected, so
    // typing replaces it.
    void FormShow(vcl::Component*)
    {
        Edit1->SetFocus();
        Edit1->SelectAll();
    }
    vcl::Label* Label1;
    vcl::Edit* Edit1;
    vcl::Button* B_OK;
    vcl::Button* B_Cancela;
};

}  // namespace

// An edit emptied by the user and confirmed with OK gives an empty string, not `padrao`.
QString InputBox(vcl::Component* owner, const QString& caption, const QString& prompt, const QString& padrao)
{
    auto* caixa = vcl::createForm<TInputBox>(owner, caption, prompt, padrao);
    // Frees the form on a normal return and also when ShowModal throws. The result is built before
    // this destructor runs, so reading Edit1 in the return statement is in time.
    struct Libera {
        TInputBox* f;
        ~Libera() { f->Free(); }
    } libera{caixa};
    return caixa->ShowModal() == vcl::mrOk ? caixa->Edit1->Text() : padrao;
}

// ---------------------------------------------------------------- permissions

Permissoes LePermissoes()
{
    return LePermissoesUsuario();
}

// ---------------------------------------------------------------- SQL guards

namespace {

const char* const kCriterioInvalido =
    "O critério de seleção deve ser uma única condição de consulta: não pode conter ';', comandos que "
    "alterem dados ou a estrutura do banco, nem aspas, comentários ou parênteses sem fechamento.";

// Words that only statements which write, change the schema, manage the
// transaction or run code begin with or contain.
const QSet<QString>& palavrasProibidas()
{
    // Compared with whole upper-cased words: UPDATE is refused, while a column called UPDATED_AT
    // passes.
    static const QSet<QString> p = {
        u"INSERT"_s,   u"UPDATE"_s,   u"DELETE"_s,
        u"MERGE"_s,    u"UPSERT"_s,
        u"CREATE"_s,   u"DROP"_s,     u"ALTER"_s,
        u"TRUNCATE"_s, u"RENAME"_s,   u"GRANT"_s,
        u"REVOKE"_s,   u"ATTACH"_s,   u"DETACH"_s,
        u"PRAGMA"_s,   u"VACUUM"_s,   u"REINDEX"_s,
        u"ANALYZE"_s,  u"BEGIN"_s,    u"DECLARE"_s,
        u"COMMIT"_s,   u"ROLLBACK"_s, u"SAVEPOINT"_s,
        u"RELEASE"_s,  u"EXEC"_s,     u"EXECUTE"_s,
        u"CALL"_s,     u"LOCK"_s,     u"INTO"_s,
        u"SET"_s,
        // A recursive query can run for ever: WITH ... (RECURSIVE), CONNECT BY.
        u"WITH"_s,     u"RECURSIVE"_s, u"CONNECT"_s,
    };
    return p;
}

// Words refused even after a dot: reading a sequence advances it.
const QSet<QString>& membrosProibidos()
{
    static const QSet<QString> p = {u"NEXTVAL"_s, u"CURRVAL"_s, u"ORA_NEXTVAL"_s, u"ORA_CURRVAL"_s};
    return p;
}

[[noreturn]] void recusa()
{
    throw rtl::Exception(QString::fromUtf8(kCriterioInvalido));
}

}  // namespace

// One scan from left to right in which each branch moves `i` past a complete token, so words,
// semicolons and parentheses inside literals and comments are not examined. For (A = 'x;y') the
// count goes to 1, the literal is skipped with its semicolon, the count returns to 0 and the text
// is accepted. An empty criterion passes.
void ChecaCriterioSomenteLeitura(const QString& criterio)
{
    int parenteses = 0;
    const qsizetype n = criterio.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = criterio[i];
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name: closed by the same quote (doubled inside).
            qsizetype j = i + 1;
            // Finds the closing quote. In 'O''K' the quote at 2 is followed by another at 3, so
            // `j` jumps to 4; the quote at 5 has no twin and ends the literal, and the scan
            // resumes at 6.
            for (;;) {
                if (j >= n) recusa();
                if (criterio[j] == c) {
                    if (j + 1 < n && criterio[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && criterio[i + 1] == u'-') {
            // A line comment would hide what the dialog adds after the criterion.
            const qsizetype fim = criterio.indexOf(QLatin1Char('\n'), i);
            if (fim < 0) recusa();
            i = fim + 1;
        } else if (c == u'/' && i + 1 < n && criterio[i + 1] == u'*') {
            const qsizetype fim = criterio.indexOf(u"*/"_s, i + 2);
            if (fim < 0) recusa();
            i = fim + 2;
        } else if (c == u';') {
            recusa();
        } else if (c == u'(') {
            ++parenteses;
            ++i;
        } else if (c == u')') {
            // Testing at each closing parenthesis refuses ") OR (", whose total would balance but
            // which would close a parenthesis the criterion did not open.
            if (--parenteses < 0) recusa();
            ++i;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (criterio[j].isLetterOrNumber() || criterio[j] == u'_' || criterio[j] == u'$' ||
                             criterio[j] == u'#'))
                ++j;
            // A word right after a dot names a column or a package member.
            const bool membro = i > 0 && criterio[i - 1] == u'.';
            // Upper-casing makes the test independent of case. T.SET passes as a member,
            // SEQ.NEXTVAL is still refused, and in "T. SET" the blank after the dot makes SET an
            // ordinary, refused word.
            const QString palavra = criterio.mid(i, j - i).toUpper();
            if ((!membro && palavrasProibidas().contains(palavra)) || membrosProibidos().contains(palavra)) recusa();
            i = j;
        } else {
            ++i;
        }
    }
    if (parenteses != 0) recusa();
}

// Only ASCII letters count, and the first character may not be a digit. An empty name, an accented
// one and a qualified one such as A.B all raise.
void ChecaIdentificador(const QString& nome)
{
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9_$#]*$"_s);
    if (!re.match(nome).hasMatch())
        throw rtl::Exception(u"Nome de coluna inválido: \"%1\"."_s.arg(nome));
}

}  // namespace fw
