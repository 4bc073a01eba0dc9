/*
 * Moves field values between datasets and controls. A FieldDataLink receives the data source's
 * events and passes them to callbacks the control sets in its constructor: one shows the value,
 * one refreshes the read-only state, one writes the value back. User input goes the other way: the
 * dataset must enter edit first, then the link is marked modified, and UpdateRecord() later writes
 * it on exit or when the dataset asks. Controls tell their own loads from user changes by the
 * origin, a loading flag or a counter. The lookup combo box instead writes a chosen key at once
 * and fills its list through a second link.
 */
#include "vcl/DBCtrls.h"

#include "rtl/Exception.h"
#include "vcl/EditMask.h"
#include "vcl/Form.h"
#include "vcl/Validators.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace vcl {

// ---------------------------------------------------------------- FieldDataLink

FieldDataLink::~FieldDataLink()
{
    // Done in the body, while the members that event() uses still exist.
    detach();
}

void FieldDataLink::detach()
{
    sourceLink_.detach();
}

void FieldDataLink::SetDataSource(db::DataSource* source)
{
    // Setting the same source again keeps a pending change.
    if (source == sourceLink_.source()) return;
    sourceLink_.attach(source, [this](db::DataEvent e, db::Field* f) { event(e, f); });
    // The pending change belonged to the former source. It is dropped before the callbacks load
    // the new value over it.
    modified_ = false;
    if (onStateChange) onStateChange();
    if (onDataChange) onDataChange();
}

void FieldDataLink::SetFieldName(const QString& name)
{
    fieldName_ = name;
    // Text typed for the former field must not be written into the new one.
    modified_ = false;
    if (onDataChange) onDataChange();
}

db::DataSet* FieldDataLink::DataSet() const
{
    return sourceLink_.source() ? sourceLink_.source()->DataSet() : nullptr;
}

db::Field* FieldDataLink::Field() const
{
    db::DataSet* ds = DataSet();
    // A closed dataset gives no field, so controls show their empty state and refuse changes.
    if (!ds || !ds->Active() || fieldName_.isEmpty()) return nullptr;
    return ds->FindField(fieldName_);
}

bool FieldDataLink::Active() const
{
    db::DataSet* ds = DataSet();
    return sourceLink_.source() && sourceLink_.source()->Enabled() && ds && ds->Active();
}

bool FieldDataLink::Editing() const
{
    if (!sourceLink_.source()) return false;
    const db::DataSetState s = sourceLink_.source()->State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool FieldDataLink::CanModify() const
{
    db::Field* f = Field();
    // The order matters: Active() ensures that there is a dataset before DataSet() is dereferenced
    // at the end. A calculated field is refused even when it is not marked read-only.
    return !ReadOnly && Active() && f && !f->ReadOnly() && !f->Calculated() && DataSet()->CanModify();
}

bool FieldDataLink::Edit()
{
    // Asked before Editing(), because a dataset already in edit may still hold a field this
    // control must not change.
    if (!CanModify()) return false;
    if (Editing()) return true;
    // The control keeps what the user just typed while the dataset enters edit.
    suppress_ = true;
    bool ok = false;
    try {
        ok = sourceLink_.source()->Edit();
    } catch (...) {
        // Without this, an Edit() that throws would leave the link ignoring record changes from
        // then on.
        suppress_ = false;
        throw;
    }
    suppress_ = false;
    return ok;
}

void FieldDataLink::Reset()
{
    modified_ = false;
    if (onDataChange) onDataChange();
}

void FieldDataLink::UpdateRecord()
{
    if (!modified_ || !onUpdateData) return;
    // When this throws, modified_ stays set, so the change remains pending and the next call tries
    // again.
    onUpdateData();
    modified_ = false;
}

void FieldDataLink::event(db::DataEvent e, db::Field* f)
{
    switch (e) {
    case db::DataEvent::ActiveChange:
        modified_ = false;
        if (onStateChange) onStateChange();
        if (onDataChange) onDataChange();
        break;
    case db::DataEvent::DataSetChange:
    case db::DataEvent::Scroll:
        // Set while Edit() runs. Loading now would put the old value over the typed one and drop
        // the modified mark.
        if (suppress_) break;
        modified_ = false;
        if (onDataChange) onDataChange();
        break;
    case db::DataEvent::RecordChange:
        if (suppress_) break;
        // A change to another field leaves this control's pending input alone; a null field counts
        // as a change of the whole record.
        if (f && f != Field()) break;
        modified_ = false;
        if (onDataChange) onDataChange();
        break;
    case db::DataEvent::StateChange:
        // modified_ is left as it is, so a change of state alone does not lose pending input.
        if (onStateChange) onStateChange();
        break;
    case db::DataEvent::UpdateData:
        UpdateRecord();
        break;
    }
}

namespace {

// The first change the user makes: the dataset must be (or become) editable.
bool beginChange(Control* c, FieldDataLink& link)
{
    if (link.Editing() && link.CanModify()) return true;
    bool ok = false;
    // Run as an event, so an error raised on entering edit stops here; ok is then still false and
    // the change counts as refused.
    RunHandler(c, [&] { ok = link.Edit(); }, Origin::EventLoop);
    return ok;
}

// The user changed a control's value: start editing the record (back to the
// field's value when the dataset refuses), keep what the user chose though the
// edit reloaded the record, and mark the link modified. False when refused.
template <class Get, class Set, class Load>
bool acceptUserChange(Control* c, FieldDataLink& link, Get get, Set set, Load load)
{
    if (!link.Editing()) {
        // Taken before the edit starts, since that may reload the control. If "1" was changed to
        // "12" and the reload shows "1" again, "12" is put back; if the edit is refused, load()
        // returns to "1".
        const auto chosen = get();
        if (!beginChange(c, link)) {
            load();
            return false;
        }
        if (get() != chosen) set(chosen);
    }
    link.SetModified();
    return true;
}

// The user chose an item or ticked a box: start editing the record, back to
// the field's value when the dataset refuses. False when refused.
template <class Load>
bool acceptUserChoice(Control* c, FieldDataLink& link, Load load)
{
    // Asked for each choice, even when the dataset is already in edit, because beginChange() also
    // tests whether this field may be changed.
    if (!beginChange(c, link)) {
        load();
        return false;
    }
    link.SetModified();
    return true;
}

QString firstOf(const QString& list)
{
    // "Y;Yes" gives "Y".
    return list.section(u';', 0, 0);
}

bool inList(const QString& text, const QString& list)
{
    // Compares whole entries without regard to case: "yes" is in "Y;Yes", "ye" is not.
    for (const QString& v : list.split(u';'))
        if (v.compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- DBEdit

DBEdit::DBEdit(QWidget* parent, const QString& name, Component* owner) : CustomEdit(parent, name, owner)
{
    link_.onDataChange = [this] { load(); };
    link_.onStateChange = [this] { updateReadOnly(); };
    link_.onUpdateData = [this] {
        db::Field* f = Field();
        if (!f) return;
        const EditMask mask(f->EditMask());
        if (mask.IsEmpty()) {
            f->setText(text());
            return;
        }
        // Thrown before the field is touched, so UpdateRecord() keeps the change pending and
        // DoExit() can select the text for correction.
        if (!mask.Complete(displayText())) throw rtl::EConvertError(EditMask::IncompleteMessage(displayText()));
        f->setText(mask.Stored(displayText()));
    };
    // Qt emits textEdited for the user's typing but not for setText(), so load() does not come
    // back through here.
    connect(this, &QLineEdit::textEdited, this, [this] { react(Origin::EventLoop, [this] { userEdited(); }); });
    updateReadOnly();
}

void DBEdit::load()
{
    db::Field* f = Field();
    Setting s(this);
    updateValidator(f);
    if (!f) {
        // The mask goes first, because under a mask even an empty text shows its blanks.
        setInputMask({});
        setText({});
    } else {
        if (db::isNumericType(f->DataType()) || f->Alignment() == db::Alignment::Right)
            setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else
            setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const bool text = f->DataType() == db::FieldType::String || f->DataType() == db::FieldType::WideString ||
                          f->DataType() == db::FieldType::FixedChar;
        const EditMask mask(f->EditMask());
        mask.ApplyTo(this);
        if (!mask.IsEmpty())
            setText(mask.Display(f->AsString()));
        else {
            if (text && f->Size() > 0) setMaxLength(f->Size());
            // The user edits Text(), since what stands in the edit is later handed to setText();
            // at other times the formatted DisplayText() is shown. DoEnter() and DoExit() reload
            // to switch between the two.
            setText(focused_ && link_.CanModify() ? f->Text() : f->DisplayText());
        }
    }
    updateReadOnly();
}

void DBEdit::updateValidator(const db::Field* f)
{
    const db::FieldType type = f ? f->DataType() : db::FieldType::Unknown;
    // load() runs for each record shown, so the validator is replaced only when the field type
    // differs.
    if (type == validatorType_) return;
    validatorType_ = type;
    QValidator* old = const_cast<QValidator*>(validator());
    setValidator(validatorForField(type, this));
    // Deleted after the replacement is set, so the edit does not point at a deleted validator in
    // between.
    delete old;
}

bool DBEdit::CancelInvalidChange()
{
    if (!link_.Modified()) return false;
    // Two tests: what the validator and the mask accept, then a trial conversion whose result is
    // thrown away. A change that passes both is kept, and the method returns false.
    bool writable = hasAcceptableInput();
    if (db::Field* f = Field(); writable && f) {
        try {
            f->convert(rtl::Variant(text()));
        } catch (const std::exception&) {
            writable = false;
        }
    }
    if (writable) return false;
    // Back to the field's own value: nothing of the wrong text is written.
    link_.Reset();
    selectAll();
    return true;
}

void DBEdit::updateReadOnly()
{
    setReadOnly(!link_.CanModify());
}

void DBEdit::SetReadOnly(bool r)
{
    link_.ReadOnly = r;
    updateReadOnly();
}

void DBEdit::userEdited()
{
    // Read first, because setText() moves the cursor to the end and the user would go on typing in
    // the wrong place.
    const int pos = cursorPosition();
    // A masked edit is compared by what it shows: text() leaves its blanks out.
    acceptUserChange(this, link_, [this] { return inputMask().isEmpty() ? text() : displayText(); },
                     [this, pos](const QString& typed) {
                         Setting s(this);
                         setText(typed);
                         setCursorPosition(pos);
                     },
                     [this] { load(); });
}

void DBEdit::DoEnter()
{
    // Set before load(), which reads it to choose the editable text. With a change pending there
    // is no reload, as that would overwrite it.
    focused_ = true;
    if (!link_.Modified()) load();
    CustomEdit::DoEnter();
}

void DBEdit::DoExit()
{
    try {
        link_.UpdateRecord();
    } catch (...) {
        // The value was refused: focused_ stays true, OnExit does not run, and the error goes on
        // to the caller.
        selectAll();
        throw;
    }
    // Cleared before load(), so that the display text comes back.
    focused_ = false;
    if (!link_.Modified()) load();
    CustomEdit::DoExit();
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget* parent, const QString& name, Component* owner) : CustomMemo(parent, name, owner)
{
    link_.onDataChange = [this] { load(); };
    link_.onStateChange = [this] { updateReadOnly(); };
    // Memo fields keep the original platform's CR LF line ends.
    link_.onUpdateData = [this] {
        if (db::Field* f = Field()) f->setText(toPlainText().replace(u'\n', u"\r\n"_s));
    };
    updateReadOnly();
}

void DBMemo::load()
{
    db::Field* f = Field();
    QString t = f ? f->AsString() : QString();
    // The reverse of the write: "a\r\nb" in the field is shown as "a\nb" and gets its CR LF back
    // when written.
    t.replace(u"\r\n"_s, u"\n"_s);
    SetText(t);
    updateReadOnly();
}

void DBMemo::updateReadOnly()
{
    setReadOnly(!link_.CanModify());
}

void DBMemo::SetReadOnly(bool r)
{
    link_.ReadOnly = r;
    updateReadOnly();
}

void DBMemo::textChangedBy(Origin origin)
{
    // Text set by code skips this step, so it neither starts an edit nor marks the link modified.
    // A refused user change is undone by load() and not passed on to the base class.
    if (origin == Origin::EventLoop &&
        !acceptUserChange(this, link_, [this] { return toPlainText(); }, [this](const QString& t) { SetText(t); },
                          [this] { load(); }))
        return;
    CustomMemo::textChangedBy(origin);
}

void DBMemo::DoExit()
{
    // Written before the base class runs OnExit; if the field refuses the value, the exception
    // leaves here and OnExit is not reached.
    link_.UpdateRecord();
    CustomMemo::DoExit();
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : CustomCheckBox(parent, name, caption, owner)
{
    // No onStateChange is set: whether a change is allowed is asked when the user toggles the box.
    link_.onDataChange = [this] { load(); };
    link_.onUpdateData = [this] {
        db::Field* f = Field();
        if (!f) return;
        // A Boolean field ignores the two value lists.
        if (f->DataType() == db::FieldType::Boolean) {
            f->setAsBoolean(isChecked());
            return;
        }
        // With ValueChecked "Y;Yes" a ticked box writes "Y". If the first entry is empty, the
        // field is cleared instead of getting an empty text.
        const QString v = firstOf(isChecked() ? ValueChecked : ValueUnchecked);
        if (v.isEmpty())
            f->Clear();
        else
            f->setText(v);
    };
}

void DBCheckBox::load()
{
    db::Field* f = Field();
    bool checked = false;
    // A null field shows as unchecked, whatever ValueChecked lists.
    if (f && !f->IsNull())
        checked = f->DataType() == db::FieldType::Boolean ? f->AsBoolean() : inList(f->Text(), ValueChecked);
    loading_ = true;
    SetChecked(checked);
    loading_ = false;
}

void DBCheckBox::SetReadOnly(bool r)
{
    link_.ReadOnly = r;
}

void DBCheckBox::toggledBy(Origin origin)
{
    // load() toggles the box too, also when it undoes a refused choice; without this return that
    // would be reported as a new change.
    if (loading_) return;
    if (origin == Origin::EventLoop && !acceptUserChoice(this, link_, [this] { load(); })) return;
    CustomCheckBox::toggledBy(origin);
}

void DBCheckBox::DoExit()
{
    link_.UpdateRecord();
    CustomCheckBox::DoExit();
}

// ---------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(QWidget* parent, const QString& name, Component* owner) : CustomComboBox(parent, name, owner)
{
    link_.onDataChange = [this] { load(); };
    link_.onUpdateData = [this] {
        if (db::Field* f = Field()) f->setText(currentText());
    };
}

void DBComboBox::load()
{
    db::Field* f = Field();
    const QString t = f ? f->Text() : QString();
    if (Style() == csDropDownList) {
        Setting s(this);
        // The match covers the whole item but ignores case, so "red" selects "Red". A value that
        // is not in the list gives -1 and shows no item; the other styles can show any text.
        setCurrentIndex(findText(t, Qt::MatchFixedString));
    } else {
        SetText(t);
    }
}

void DBComboBox::SetReadOnly(bool r)
{
    link_.ReadOnly = r;
    CustomComboBox::SetReadOnly(r);
}

void DBComboBox::changedByUser()
{
    // A refused change is already back at the field's value when this returns, and the base class
    // does not hear of it.
    if (!acceptUserChange(this, link_, [this] { return currentText(); }, [this](const QString& t) { SetText(t); },
                          [this] { load(); }))
        return;
    CustomComboBox::changedByUser();
}

void DBComboBox::DoExit()
{
    link_.UpdateRecord();
    CustomComboBox::DoExit();
}

// ---------------------------------------------------------------- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget* parent, const QString& name, Component* owner)
    : QComboBox(parent), Control(this, owner, name)
{
    setEditable(false);
    // OnClick is fired by chosenByUser() when an item is picked, so plain mouse clicks must not
    // fire it too.
    watchMouse(this, Clicks::Ignore);
    link_.onDataChange = [this] {
        if (db::Field* f = Field()) {
            keyValue_ = f->Value();
            showKey();
        } else if (!DataField().isEmpty()) {
            // The named field cannot be reached, so the key is emptied. Without a DataField the
            // key set through SetKeyValue() stays.
            keyValue_ = rtl::Variant::null();
            showKey();
        }
    };
    // activated comes from the user's choice, even of the item already shown, and not from
    // setCurrentIndex().
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (settingIndex_ == 0) chosenByUser(index);
    });
}

DBLookupComboBox::~DBLookupComboBox()
{
    // Detached while keys_ still exists, since an event from the list's source would call
    // rebuild().
    detachList();
}

void DBLookupComboBox::detachList()
{
    listLink_.detach();
}

void DBLookupComboBox::SetListSource(db::DataSource* s)
{
    if (s == listLink_.source()) return;
    listLink_.attach(
        s,
        [this](db::DataEvent e, db::Field*) {
            // Scroll is left out on purpose: SetKeyValue() moves the list's dataset, and that does
            // not change the rows.
            if (e == db::DataEvent::ActiveChange || e == db::DataEvent::DataSetChange) rebuild();
        },
        [this] { rebuild(); });
    rebuild();
}

void DBLookupComboBox::SetKeyField(const QString& f)
{
    keyField_ = f;
    rebuild();
}

void DBLookupComboBox::SetListField(const QString& f)
{
    listField_ = f;
    rebuild();
}

void DBLookupComboBox::rebuild()
{
    ++settingIndex_;
    clear();
    keys_.clear();
    db::DataSet* ds = listLink_.source() ? listLink_.source()->DataSet() : nullptr;
    if (ds && ds->Active()) {
        db::Field* key = ds->FindField(keyField_);
        // "Name; City" shows Name.
        db::Field* shown = ds->FindField(listField_.section(u';', 0, 0).trimmed());
        if (key && shown) {
            // keys_ and the items grow together, so keys_[i] is the key of item i; chosenByUser()
            // and showKey() rely on it. Values are read by row number, without moving the
            // dataset's current record.
            for (int row = 0; row < ds->RecordCount(); ++row) {
                keys_.push_back(ds->valueAt(row, key->Index()));
                addItem(shown->displayTextOf(ds->valueAt(row, shown->Index())));
            }
        }
    }
    --settingIndex_;
    // Qt selects the first item added to an empty combo box, so the item for the current key has
    // to be set again.
    showKey();
}

void DBLookupComboBox::showKey()
{
    int index = -1;
    // An empty key selects nothing, even if a row has an empty key. With duplicate keys the first
    // row wins.
    if (!keyValue_.isNullOrEmpty())
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == keyValue_) {
                index = int(i);
                break;
            }
    ++settingIndex_;
    setCurrentIndex(index);
    --settingIndex_;
}

void DBLookupComboBox::SetKeyValue(const rtl::Variant& v)
{
    keyValue_ = v;
    // A key without a row is kept and shows no item; a later rebuild() may find it. The data field
    // is not written here, as chosenByUser() does that.
    showKey();
    db::DataSet* ds = listLink_.source() ? listLink_.source()->DataSet() : nullptr;
    if (ds && ds->Active() && !v.isNullOrEmpty() && !keyField_.isEmpty()) ds->Locate(keyField_, v);
}

void DBLookupComboBox::chosenByUser(int index)
{
    if (index < 0 || size_t(index) >= keys_.size()) return;
    // Copied, because handlers run below may rebuild the list and so clear keys_.
    const rtl::Variant key = keys_[size_t(index)];
    RunHandler(this, [&] {
        if (!DataField().isEmpty()) {
            if (link_.ReadOnly || !link_.Edit()) {
                showKey();
                return;
            }
            // Written directly, without SetModified(), so nothing is left pending for the exit.
            if (db::Field* f = Field()) f->setValue(key);
        }
        SetKeyValue(key);
        if (OnClick) {
            const NotifyEvent h = OnClick;
            h(this);
        }
    }, Origin::EventLoop);
    // Also reached when the handler failed. With keys 10 and 20, current key 10 and a refused
    // choice of 20, the box goes back to the item for 10.
    showKey();
}

// ---------------------------------------------------------------- DBRadioGroup

DBRadioGroup::DBRadioGroup(QWidget* parent, const QString& name, Component* owner)
    : CustomRadioGroup(parent, name, owner)
{
    link_.onDataChange = [this] { load(); };
    link_.onUpdateData = [this] {
        if (db::Field* f = Field()) f->setText(Value());
    };
}

void DBRadioGroup::SetValues(const QStringList& v)
{
    values_ = v;
    // The same field text may now belong to another item.
    load();
}

QString DBRadioGroup::valueOf(int index) const
{
    if (index < 0) return {};
    // With Values "A" and items "One" and "Two", index 0 gives "A" and index 1 falls back to
    // "Two".
    if (index < int(values_.size())) return values_[index];
    return index < int(Items().size()) ? Items()[index] : QString();
}

QString DBRadioGroup::Value() const
{
    return valueOf(ItemIndex());
}

void DBRadioGroup::load()
{
    db::Field* f = Field();
    int index = -1;
    if (f && !f->IsNull()) {
        const QString t = f->Text();
        // The comparison is exact, including case, and the first match wins. A null field or an
        // unknown text leaves no item chosen.
        for (int i = 0; i < int(Items().size()); ++i)
            if (valueOf(i) == t) {
                index = i;
                break;
            }
    }
    loading_ = true;
    SetItemIndex(index);
    loading_ = false;
}

void DBRadioGroup::itemChosenBy(Origin origin)
{
    if (loading_) return;
    if (origin == Origin::EventLoop) {
        if (!acceptUserChoice(this, link_, [this] { load(); })) return;
    } else if (link_.Editing()) {
        link_.SetModified();
    }
    CustomRadioGroup::itemChosenBy(origin);
}

void DBRadioGroup::DoExit()
{
    link_.UpdateRecord();
    CustomRadioGroup::DoExit();
}

// ---------------------------------------------------------------- DBDateEdit

DBDateEdit::DBDateEdit(QWidget* parent, const QString& name, Component* owner) : CustomDateEdit(parent, name, owner)
{
    link_.onDataChange = [this] { load(); };
    link_.onStateChange = [this] { setReadOnly(!link_.CanModify()); };
    link_.onUpdateData = [this] {
        db::Field* f = Field();
        if (!f) return;
        // An empty edit makes the field null rather than storing 0.0; load() goes the other way
        // and passes 0.0 for a null or absent field.
        if (IsEmpty())
            f->Clear();
        else
            f->setAsDateTime(Date());
    };
}

void DBDateEdit::load()
{
    db::Field* f = Field();
    SetDate(f && !f->IsNull() ? f->AsDateTime() : 0.0);
    setReadOnly(!link_.CanModify());
}

void DBDateEdit::SetReadOnly(bool r)
{
    link_.ReadOnly = r;
    setReadOnly(!link_.CanModify());
}

void DBDateEdit::dateChangedBy(Origin origin)
{
    // Same rule as in the memo: only the user's change asks for an edit, and a refused one ends
    // here with the field's date shown again.
    if (origin == Origin::EventLoop &&
        !acceptUserChange(this, link_, [this] { return Date(); }, [this](double d) { SetDate(d); },
                          [this] { load(); }))
        return;
    CustomDateEdit::dateChangedBy(origin);
}

void DBDateEdit::DoExit()
{
    link_.UpdateRecord();
    CustomDateEdit::DoExit();
}

// ---------------------------------------------------------------- DBText

DBText::DBText(QWidget* parent, const QString& name, Component* owner) : QLabel(parent), Control(this, owner, name)
{
    watchMouse(this);
    // No write callback is set and nothing marks the link modified, so the label just follows the
    // field.
    link_.onDataChange = [this] {
        db::Field* f = Field();
        setText(f ? f->DisplayText() : QString());
    };
}

}  // namespace vcl
