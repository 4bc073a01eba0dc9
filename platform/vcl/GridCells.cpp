/*
 * Draws and edits grid cells that show database fields. For each cell the delegate asks for its
 * kind, field and stored text, then gives it a multi-line memo, a masked line edit, a line edit
 * with a lookup button, or Qt's default editor. Loading and saving recognise the editor by its
 * widget class and input mask, so they depend on what createEditor set up. Painting and mouse
 * handling share ButtonRect, and paint records the button that a later press is checked against.
 */
#include "vcl/GridCells.h"

#include "db/Field.h"
#include "vcl/EditMask.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vcl {

QString MemoCellText(const QString& text)
{
    QString t = text;
    // The CR LF pair goes first so that it gives one space: "a\r\nb" becomes "a b", while
    // replacing the single characters first would leave two.
    t.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    return t;
}

QString FieldCellText(const db::Field& field, const QString& stored, const QString& display)
{
    const EditMask mask(field.EditMask());
    // The mask formats the stored text, not the display text; an empty value keeps its display
    // text even when the field has a mask.
    if (mask.IsEmpty() || stored.isEmpty()) return display;
    return mask.Display(stored);
}

QRect CellDelegate::ButtonRect(const QRect& cell)
{
    // A cell 100 pixels wide starting at 0 gives a button over pixels 82 to 98, with one pixel
    // left free at the right edge. A cell narrower than 36 pixels gives up at most half its width.
    const int w = std::min(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& idx) const
{
    const CellKind kind = kindAt(idx);
    if (kind == CellKind::Memo) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        return memo;
    }
    QWidget* w = QStyledItemDelegate::createEditor(parent, opt, idx);
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!line) return w;
    if (db::Field* f = fieldAt(idx)) EditMask(f->EditMask()).ApplyTo(line);
    if (kind == CellKind::ButtonEdit) {
        QAction* button = line->addAction(line->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                          QLineEdit::TrailingPosition);
        button->setToolTip(u"Pesquisar (F3)"_s);
        // A persistent index follows the cell if rows move while the editor is open, and turns
        // invalid if its row is removed.
        const QPersistentModelIndex at(idx);
        QObject::connect(button, &QAction::triggered, line, [this, at] {
            if (at.isValid()) buttonClickedAt(at);
        });
    }
    return w;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& idx) const
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        QString t = storedTextAt(idx);
        memo->setPlainText(t.replace(u"\r\n"_s, u"\n"_s));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->inputMask().isEmpty()) {
        db::Field* f = fieldAt(idx);
        line->setText(EditMask(f ? f->EditMask() : QString()).Display(storedTextAt(idx)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, idx);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        // Memo fields keep the CR LF line ends the memos write.
        QString t = memo->toPlainText();
        // Both sides are compared with bare line feeds, so a memo that was opened but not changed
        // is not written back.
        if (t != QString(storedTextAt(idx)).replace(u"\r\n"_s, u"\n"_s))
            model->setData(idx, t.replace(u'\n', u"\r\n"_s), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->inputMask().isEmpty()) {
        db::Field* f = fieldAt(idx);
        const EditMask mask(f ? f->EditMask() : QString());
        // displayText keeps the blanks of unfilled positions, which text() would strip. An
        // incomplete entry goes to refuse and the model keeps its value.
        if (!mask.Complete(line->displayText())) {
            refuse(EditMask::IncompleteMessage(line->displayText()));
            return;
        }
        const QString stored = mask.Stored(line->displayText());
        if (stored != storedTextAt(idx)) model->setData(idx, stored, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, idx);
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex& idx) const
{
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        // Room for a few lines below the cell.
        QRect r = opt.rect;
        // With a row 20 pixels high and a 17-pixel font the editor is 85 pixels high, the larger
        // of 80 and 85.
        r.setHeight(std::max(r.height() * 4, editor->fontMetrics().height() * 5));
        r.setWidth(std::max(r.width(), 240));
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, opt, idx);
}

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const
{
    if (kindAt(idx) != CellKind::ButtonEdit || !buttonShownAt(idx)) {
        QStyledItemDelegate::paint(p, opt, idx);
        return;
    }
    QStyleOptionViewItem text(opt);
    text.rect.setRight(ButtonRect(opt.rect).left() - 1);
    QStyledItemDelegate::paint(p, text, idx);
    // Only the last button painted is remembered.
    drawnButton_ = idx;
    QStyleOptionButton b;
    b.rect = ButtonRect(opt.rect);
    b.text = u"..."_s;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
}

bool CellDelegate::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                               const QModelIndex& idx)
{
    // A click is the button's when it presses the button drawn before the
    // press (the press itself may have moved the current record).
    const bool press = e->type() == QEvent::MouseButtonPress;
    if ((press || e->type() == QEvent::MouseButtonRelease) && kindAt(idx) == CellKind::ButtonEdit &&
        ButtonRect(opt.rect).contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
        if (press && idx == drawnButton_ && buttonShownAt(idx)) {
            pressedButton_ = idx;
            return true;
        }
        if (!press && idx == pressedButton_) {
            // Cleared before the call, so code run by the click finds no press still pending.
            pressedButton_ = QPersistentModelIndex();
            buttonClickedAt(idx);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, model, opt, idx);
}

}  // namespace vcl
