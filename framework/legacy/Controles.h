#pragma once
// What the older windows need beyond the toolkit's controls: a list box,
// the input box of the run-time library, the permission flags every list and
// editor reads, and the guard on SQL a user typed.

#include "framework/U_ZORPA.h"
#include "vcl/Control.h"
#include "vcl/Form.h"

#include <QListWidget>
#include <QStringList>

namespace fw {

// A list of texts, sorted or in the order added; one item chosen at a time.
class ListBox : public QListWidget, public vcl::Control {
public:
    ListBox(QWidget* parent, const QString& name, vcl::Component* owner = nullptr);
    const char* ClassName() const override { return "TListBox"; }

    bool Sorted() const { return sorted_; }
    void SetSorted(bool s);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void Add(const QString& item);
    // Removes the item at `index` (nothing out of range).
    void Delete(int index);
    int IndexOf(const QString& item) const;   // exact text; -1 when absent
    int Count() const { return count(); }
    void Clear() { clear(); }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    // The chosen item's text; empty when none.
    QString Selected() const;

private:
    bool sorted_ = false;
};

// The input box: a caption, a prompt and an edit with OK and Cancel, shown
// modally through the application's modal runner (the form is named
// "InputBox", its edit "Edit1", its buttons "B_OK" and "B_Cancela"). Returns
// the typed text after OK, `padrao` otherwise.
QString InputBox(vcl::Component* owner, const QString& caption, const QString& prompt, const QString& padrao);

// The user's missing rights, from the host's permission functions (a flag is
// set when its function returns 1). One short-lived query on "Data_Base".
using Permissoes = PermissoesUsuario;
Permissoes LePermissoes();

// Raises unless `criterio` (a user's SQL condition) keeps to one read-only
// condition: closed literals, comments and parentheses, no statement
// separator, nothing that writes or runs code, no sequence read (it
// advances the sequence) and no recursive query.
void ChecaCriterioSomenteLeitura(const QString& criterio);

// Raises unless `nome` is a plain SQL identifier (what a window pastes as a
// column name).
void ChecaIdentificador(const QString& nome);

}  // namespace fw
