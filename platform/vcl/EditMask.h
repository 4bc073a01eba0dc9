#pragma once
// Edit masks as the parameters store them: "mask;save;blank".
//
// The mask: 0 a digit (required), 9 a digit, # a digit or sign, L a letter
// (required), l a letter, A a letter or digit (required), a a letter or digit,
// C any character (required), c any character; > upper-cases and < lower-cases
// what follows (<> ends either); \ makes the next character a literal; _ is a
// blank literal; ! is accepted and ignored; anything else is a literal.
// The second field is '0' when the literals are left out of the stored value
// (anything else keeps them); the third is the character shown in a position
// nothing was typed into ('_' by default).

#include <QChar>
#include <QString>
#include <vector>

class QLineEdit;

namespace vcl {

class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& text);

    bool IsEmpty() const { return slots_.empty(); }
    QString Text() const { return text_; }
    bool SaveLiterals() const { return saveLiterals_; }
    QChar Blank() const { return blank_; }
    int Length() const { return int(slots_.size()); }

    // The text shown for a stored value: literals in their places, the blank
    // character where nothing was typed.
    QString Display(const QString& stored) const;
    // The value stored for a shown text: literals kept or left out by the
    // mask, untyped positions dropped ("" when nothing was typed).
    QString Stored(const QString& display) const;
    // Whether the character may be typed at position pos.
    bool Accepts(int pos, QChar ch) const;
    // Every required position of a shown text is filled (an empty text counts as complete).
    bool Complete(const QString& display) const;
    // The same mask in Qt's input-mask grammar, so a line edit refuses what
    // the mask does not allow as it is typed.
    QString QtInputMask() const;

    // What a control says when a shown text leaves a required position empty.
    static QString IncompleteMessage(const QString& display);

    // Puts the mask on a line edit (an empty mask takes it off).
    void ApplyTo(QLineEdit* edit) const;

private:
    enum class Kind { Literal, Digit, DigitOrSign, Letter, AlphaNum, Any };
    struct Slot {
        Kind kind = Kind::Literal;
        bool required = false;
        QChar literal;
        int caseMode = 0;   // 1 upper, -1 lower
    };
    bool filled(const Slot& s, QChar ch) const;
    QChar cased(const Slot& s, QChar ch) const;

    QString text_;
    std::vector<Slot> slots_;
    bool saveLiterals_ = true;
    QChar blank_ = u'_';
};

}  // namespace vcl
