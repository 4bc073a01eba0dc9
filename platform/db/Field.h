#pragma once
// A column of a dataset's current record. A Field holds no value of its own:
// it reads and writes the record its dataset has current (or the record being
// calculated or filtered), converting to and from its type.

#include "db/Types.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <functional>

namespace db {

class DataSet;

enum class FieldKind { Data, Calculated };

// What a generated update statement does with the field.
enum class ProviderFlag { InUpdate = 0x1, InWhere = 0x2, InKey = 0x4, Hidden = 0x8 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

enum class Alignment { Left, Right, Center };

// A field a window declares before opening: gives an expression column its
// type and formats, or adds a calculated field.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    FieldKind kind = FieldKind::Data;
    QString displayLabel;
    QString displayFormat;
};

class Field {
public:
    Field(db::DataSet* owner, const FieldDef& def, bool persistent) noexcept;
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    db::DataSet* DataSet() const { return dataSet_; }
    const QString& FieldName() const { return name_; }
    db::FieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int Precision() const { return precision_; }
    int Index() const { return index_; }
    db::FieldKind FieldKind() const { return kind_; }
    bool Calculated() const { return kind_ == db::FieldKind::Calculated; }
    bool IsBlob() const { return isBlobType(type_); }
    bool Persistent() const { return persistent_; }

    // Values. Reading a null gives "" / 0 / false / 0.0 through the As... getters,
    // as the original field objects do; Value() keeps the null.
    rtl::Variant Value() const;
    void setValue(const rtl::Variant& v);
    rtl::Variant AsVariant() const { return Value(); }
    void setAsVariant(const rtl::Variant& v) { setValue(v); }
    // The value as it was read or last applied (null for a record being inserted).
    rtl::Variant OldValue() const;
    rtl::Variant NewValue() const { return Value(); }
    bool IsNull() const;
    void Clear();

    QString AsString() const;
    void setAsString(const QString& s);
    double AsFloat() const;
    void setAsFloat(double v);
    int AsInteger() const;
    void setAsInteger(int v);
    int64_t AsLargeInt() const;
    void setAsLargeInt(int64_t v);
    rtl::Currency AsCurrency() const;
    void setAsCurrency(rtl::Currency v);
    rtl::TDateTime AsDateTime() const;
    void setAsDateTime(rtl::TDateTime v);
    bool AsBoolean() const;
    void setAsBoolean(bool v);
    QByteArray AsBytes() const;
    void setAsBytes(const QByteArray& v);

    // Blob contents changed since the record was last posted, cancelled or scrolled to.
    bool Modified() const { return modified_; }
    void setModified(bool m) { modified_ = m; }
    void LoadFromFile(const QString& path);   // raises rtl::EInOutError when unreadable
    void SaveToFile(const QString& path) const;

    // Presentation.
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString& s) { displayLabel_ = s; }
    QString DisplayName() const { return DisplayLabel(); }
    QString DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& f) { displayFormat_ = f; }
    // "mask;save;blank" (vcl/EditMask): the controls that edit the field type through it.
    QString EditMask() const { return editMask_; }
    void setEditMask(const QString& m) { editMask_ = m; }
    QString DisplayText() const;   // DisplayFormat applied; AsString without one
    QString Text() const { return AsString(); }   // what an edit control shows while editing
    void setText(const QString& s) { setAsString(s); }
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : defaultDisplayWidth(); }
    void setDisplayWidth(int w) { displayWidth_ = w; }
    db::Alignment Alignment() const { return alignment_; }
    void setAlignment(db::Alignment a) { alignment_ = a; }
    // The display text of a value of this field's type (grids read rows other than the current).
    QString displayTextOf(const rtl::Variant& v) const;

    bool Required() const { return required_; }
    void setRequired(bool r) { required_ = r; }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }
    bool Visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    db::ProviderFlags ProviderFlags() const { return providerFlags_; }
    void setProviderFlags(db::ProviderFlags f) { providerFlags_ = f; }
    QString Origin() const { return origin_; }
    void setOrigin(const QString& o) { origin_ = o; }

    // Runs before a new value is stored (raise to refuse it) and after it was stored.
    std::function<void(Field&)> OnValidate;
    std::function<void(Field&)> OnChange;

    // Converts a value to this field's kind; raises rtl::EConvertError for text that is no value of it.
    rtl::Variant convert(const rtl::Variant& v) const;

private:
    friend class DataSet;
    // Nothing was set on the field since it was made (what the constructor
    // sets is all there is): a reopened query keeps it as it is.
    bool untouched() const;
    int defaultDisplayWidth() const;
    QString stringOf(const rtl::Variant& v) const;

    db::DataSet* dataSet_;
    QString name_;
    db::FieldType type_;
    int size_;
    int precision_ = 0;
    db::FieldKind kind_;
    bool persistent_;
    int index_ = -1;
    bool modified_ = false;
    QString displayLabel_;
    QString displayFormat_;
    QString editMask_;
    int displayWidth_ = 0;
    db::Alignment alignment_;
    bool required_ = false;
    bool readOnly_ = false;
    bool visible_ = true;
    db::ProviderFlags providerFlags_ = ProviderFlag::InUpdate | ProviderFlag::InWhere;
    QString origin_;
};

}  // namespace db
