#pragma once
// Cell editors and cell drawing shared by the grids: a field's edit mask in
// the cell editor, memo cells (several lines, Enter starts a new one, the
// cell shows them on one line), and button-edit cells whose lookup button is
// drawn in the focused record's cell and answers a click as F3 does.

#include <QStyledItemDelegate>

namespace db {
class Field;
}

namespace vcl {

enum class CellKind { Text, CheckBox, ButtonEdit, Lookup, Memo };

// A memo's text on one line, as a cell shows it.
QString MemoCellText(const QString& text);
// The text a cell shows for a field's value: its edit mask applied to a
// stored text, else the field's display text.
QString FieldCellText(const db::Field& field, const QString& stored, const QString& display);

class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    void setEditorData(QWidget* editor, const QModelIndex& idx) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                     const QModelIndex& idx) override;

    // Where the lookup button of a cell is drawn.
    static QRect ButtonRect(const QRect& cell);

protected:
    virtual CellKind kindAt(const QModelIndex& idx) const = 0;
    // The cell's field (for its edit mask), or nullptr.
    virtual db::Field* fieldAt(const QModelIndex& idx) const = 0;
    // The cell's value as stored (not the shown text).
    virtual QString storedTextAt(const QModelIndex& idx) const = 0;
    // The record is focused and the cell editable: the button shows.
    virtual bool buttonShownAt(const QModelIndex& idx) const = 0;
    virtual void buttonClickedAt(const QModelIndex& idx) const = 0;
    // An incomplete masked text: the message goes to the application's handler.
    virtual void refuse(const QString& message) const = 0;

private:
    mutable QPersistentModelIndex drawnButton_;
    QPersistentModelIndex pressedButton_;
};

}  // namespace vcl
