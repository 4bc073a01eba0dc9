#pragma once
// Standard controls: labels, buttons, edits, memos, check boxes, radio
// buttons, combo boxes and group boxes. Families share a base class so code
// can tell them apart the way the windows need (an edit, a data-aware edit,
// the memo family, a button...): CustomEdit, CustomMemo, CustomCheckBox,
// CustomComboBox.

#include "vcl/Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

namespace vcl {

// A caption with & accelerators as a label shows it without a buddy.
QString stripAccelerator(const QString& caption);

class Label : public QLabel, public Control {
public:
    Label(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    const char* ClassName() const override { return "TLabel"; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The control the accelerator focuses.
    void SetFocusControl(Control* control);
    void SetAlignment(Qt::Alignment a) { setAlignment(a); }
    void SetWordWrap(bool w) { setWordWrap(w); }

private:
    QString caption_;
    bool hasBuddy_ = false;
};

class Button : public QPushButton, public Control {
public:
    Button(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    const char* ClassName() const override { return "TButton"; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Clicking sets the form's modal result to this when not mrNone.
    int ModalResult = 0;
    void Click() override;
};

// The edit family (single line). Edit and DBEdit are the plain edits;
// NumEdit is another edit control.
class CustomEdit : public QLineEdit, public Control {
public:
    CustomEdit(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TCustomEdit"; }
    QString Text() const { return text(); }
    void SetText(const QString& text);
    bool ReadOnly() const { return isReadOnly(); }
    virtual void SetReadOnly(bool r) { setReadOnly(r); }
    int MaxLength() const;
    void SetMaxLength(int n);   // 0: no limit
    void SetPasswordChar(QChar c);
    void SelectAll() { selectAll(); }
    // Changed by the user since the text was last set.
    bool Modified() const { return isModified(); }
    void SetModified(bool m) { setModified(m); }
    NotifyEvent OnChange;

protected:
    // A text change, from the user or a setter.
    virtual void textChangedBy(Origin origin);
};

class Edit : public CustomEdit {
public:
    Edit(QWidget* parent, const QString& name, Component* owner = nullptr) : CustomEdit(parent, name, owner) {}
    const char* ClassName() const override { return "TEdit"; }
};

// The memo family: Enter starts a new line here unless a form rule takes it.
class CustomMemo : public QPlainTextEdit, public Control {
public:
    CustomMemo(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TCustomMemo"; }
    // Lines joined by line feeds.
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    bool ReadOnly() const { return isReadOnly(); }
    virtual void SetReadOnly(bool r) { setReadOnly(r); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }
    void SetWordWrap(bool w);
    bool Modified() const;
    void SetModified(bool m);
    NotifyEvent OnChange;

protected:
    virtual void textChangedBy(Origin origin);

private:
    int maxLength_ = 0;
    bool trimming_ = false;
};

class Memo : public CustomMemo {
public:
    Memo(QWidget* parent, const QString& name, Component* owner = nullptr) : CustomMemo(parent, name, owner) {}
    const char* ClassName() const override { return "TMemo"; }
};

// Check boxes: OnClick runs whenever Checked changes, by the user or by code.
class CustomCheckBox : public QCheckBox, public Control {
public:
    CustomCheckBox(QWidget* parent, const QString& name, const QString& caption, Component* owner);
    const char* ClassName() const override { return "TCustomCheckBox"; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

protected:
    virtual void toggledBy(Origin origin);
};

class CheckBox : public CustomCheckBox {
public:
    CheckBox(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr)
        : CustomCheckBox(parent, name, caption, owner) {}
    const char* ClassName() const override { return "TCheckBox"; }
};

class RadioButton : public QRadioButton, public Control {
public:
    RadioButton(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    const char* ClassName() const override { return "TRadioButton"; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// Combo boxes: OnChange runs on the user's choice or typing, not when code
// sets the index or the text.
class CustomComboBox : public QComboBox, public Control {
public:
    CustomComboBox(QWidget* parent, const QString& name, Component* owner);
    const char* ClassName() const override { return "TCustomComboBox"; }
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle s);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    void ClearItems();
    bool Sorted() const { return sorted_; }
    void SetSorted(bool s);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    // The edit text (drop-down) or the chosen item's text (list); setting a text
    // on a list style chooses the item with that text (case-insensitive), if any.
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    bool ReadOnly() const { return readOnly_; }
    virtual void SetReadOnly(bool r);
    NotifyEvent OnChange;

protected:
    virtual void changedByUser();
    bool readOnly_ = false;
    bool sorted_ = false;
    bool watchingSelf_ = false;
};

class ComboBox : public CustomComboBox {
public:
    ComboBox(QWidget* parent, const QString& name, Component* owner = nullptr) : CustomComboBox(parent, name, owner) {}
    const char* ClassName() const override { return "TComboBox"; }
};

class GroupBox : public QGroupBox, public Control {
public:
    GroupBox(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    const char* ClassName() const override { return "TGroupBox"; }
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
};

}  // namespace vcl
