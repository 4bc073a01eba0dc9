#pragma once
// Data-aware controls: each shows one field of a data source's current
// record and writes what the user changed back into it. A change typed into a
// control is pending until it is written: when the control loses the focus
// (also when the form's active control is cleared) and when the dataset asks
// its controls for their data before a post. The first change puts a browsing
// dataset into edit when the data source allows it (AutoEdit); otherwise the
// change is refused.

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include "db/DataSource.h"
#include "vcl/DataSourceLink.h"

#include <QLabel>
#include <functional>
#include <vector>

namespace vcl {

using namespace Qt::StringLiterals;

// The link between one control and one field of a data source.
class FieldDataLink {
public:
    FieldDataLink() = default;
    ~FieldDataLink();
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    db::DataSource* DataSource() const { return sourceLink_.source(); }
    void SetDataSource(db::DataSource* source);
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);

    db::DataSet* DataSet() const;
    // The field in the open dataset; nullptr when closed or absent.
    db::Field* Field() const;
    bool Active() const;
    // The dataset is in edit or insert state.
    bool Editing() const;
    // The field may be changed from this control.
    bool CanModify() const;
    // Makes the dataset editable for a change (AutoEdit); false when it cannot be.
    bool Edit();

    bool ReadOnly = false;
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    // Shows the field's value again, dropping the pending change.
    void Reset();
    // Writes a pending change into the field (raises when the value is refused).
    void UpdateRecord();

    // The control shows the field's value (the record or the dataset changed).
    std::function<void()> onDataChange;
    // The dataset's state changed (edit, insert, browse...).
    std::function<void()> onStateChange;
    // The control writes its value into the field.
    std::function<void()> onUpdateData;

private:
    void event(db::DataEvent e, db::Field* f);
    void detach();

    DataSourceLink sourceLink_;
    QString fieldName_;
    bool modified_ = false;
    bool suppress_ = false;
};

// What every data-aware control offers.
class DataControl {
public:
    virtual ~DataControl() = default;
    db::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::DataSource* s) { link_.SetDataSource(s); }
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& f) { link_.SetFieldName(f); }
    db::Field* Field() const { return link_.Field(); }
    FieldDataLink& dataLink() { return link_; }

protected:
    FieldDataLink link_;
};

// A number or date field refuses what cannot be part of one as it is typed.
class DBEdit : public CustomEdit, public DataControl {
public:
    DBEdit(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBEdit"; }
    void SetReadOnly(bool r) override;
    bool ReadOnly() const { return link_.ReadOnly; }
    void DoEnter() override;
    void DoExit() override;
    bool CancelInvalidChange() override;

private:
    void userEdited();
    void load();
    void updateReadOnly();
    void updateValidator(const db::Field* f);
    bool focused_ = false;
    db::FieldType validatorType_ = db::FieldType::Unknown;
};

class DBMemo : public CustomMemo, public DataControl {
public:
    DBMemo(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBMemo"; }
    void SetReadOnly(bool r) override;
    bool ReadOnly() const { return link_.ReadOnly; }
    void DoExit() override;

protected:
    void textChangedBy(Origin origin) override;

private:
    void load();
    void updateReadOnly();
};

// Checked when the field's text is ValueChecked (a Boolean field: true);
// the first value of each list (separated by ';') is what gets written.
class DBCheckBox : public CustomCheckBox, public DataControl {
public:
    DBCheckBox(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBCheckBox"; }
    QString ValueChecked = u"True"_s;
    QString ValueUnchecked = u"False"_s;
    void SetReadOnly(bool r);
    bool ReadOnly() const { return link_.ReadOnly; }
    void DoExit() override;

protected:
    void toggledBy(Origin origin) override;

private:
    void load();
    bool loading_ = false;
};

class DBComboBox : public CustomComboBox, public DataControl {
public:
    DBComboBox(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBComboBox"; }
    void SetReadOnly(bool r) override;
    void DoExit() override;

protected:
    void changedByUser() override;

private:
    void load();
};

// Lists the ListField of the ListSource's records; the chosen record's
// KeyField value is the control's KeyValue and, with a DataField, the field's
// value (written at once). Setting the key also moves the list's dataset to it.
class DBLookupComboBox : public QComboBox, public Control, public DataControl {
public:
    DBLookupComboBox(QWidget* parent, const QString& name, Component* owner = nullptr);
    ~DBLookupComboBox() override;
    const char* ClassName() const override { return "TDBLookupComboBox"; }

    db::DataSource* ListSource() const { return listLink_.source(); }
    void SetListSource(db::DataSource* s);
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& f);
    // One or more fields separated by ';': the first is shown.
    QString ListField() const { return listField_; }
    void SetListField(const QString& f);

    rtl::Variant KeyValue() const { return keyValue_; }
    void SetKeyValue(const rtl::Variant& v);
    QString Text() const { return currentText(); }
    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool r) { link_.ReadOnly = r; }

private:
    void rebuild();
    void showKey();
    void chosenByUser(int index);
    void detachList();

    DataSourceLink listLink_;
    QString keyField_;
    QString listField_;
    rtl::Variant keyValue_ = rtl::Variant::null();
    std::vector<rtl::Variant> keys_;
    int settingIndex_ = 0;
};

// The chosen item's value (Values, or the item's caption when Values is
// shorter) is the field's text.
class DBRadioGroup : public CustomRadioGroup, public DataControl {
public:
    DBRadioGroup(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBRadioGroup"; }
    QStringList Values() const { return values_; }
    void SetValues(const QStringList& v);
    // The value of the chosen item ("" with none).
    QString Value() const;
    void DoExit() override;

protected:
    void itemChosenBy(Origin origin) override;

private:
    void load();
    QString valueOf(int index) const;
    QStringList values_;
    bool loading_ = false;
};

class DBDateEdit : public CustomDateEdit, public DataControl {
public:
    DBDateEdit(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBDateEdit"; }
    void SetReadOnly(bool r) override;
    void DoExit() override;

protected:
    void dateChangedBy(Origin origin) override;

private:
    void load();
};

// Shows a field's display text.
class DBText : public QLabel, public Control, public DataControl {
public:
    DBText(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TDBText"; }
    QString Caption() const { return text(); }
};

}  // namespace vcl
