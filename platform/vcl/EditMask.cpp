/*
 * Parses a mask into slots, one for each shown position, and converts between shown text and
 * stored value with them. The constructor does all the parsing; the other methods only read the
 * slots, the save flag and the blank character, so position i of a shown text belongs to slot i.
 * Display() goes from stored to shown, Stored() goes back, and Complete() checks the required
 * slots. Under an empty mask both conversions return their input unchanged.
 */
#include "vcl/EditMask.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vcl {

EditMask::EditMask(const QString& text) : text_(text)
{
    // The fields are split at the last two ';' so a literal ';' may stand in the mask after '\'.
    QString mask = text;
    QStringList fields;
    // cut marks the first ';' that does not follow a '\'. For "00/00;0;_" it is 5, leaving "00/00"
    // as the mask and "0" and "_" as the fields.
    int cut = -1;
    for (int i = 0, n = 0; i < mask.size() && n < 2; ++i) {
        if (mask[i] == u'\\') { ++i; continue; }
        if (mask[i] == u';') {
            if (cut < 0) cut = i;
            ++n;
        }
    }
    if (cut >= 0) {
        fields = mask.mid(cut + 1).split(u';');
        mask = mask.left(cut);
    }
    if (!fields.isEmpty()) saveLiterals_ = fields[0].trimmed() != u"0"_s;
    if (fields.size() > 1 && !fields[1].isEmpty()) blank_ = fields[1].at(0);

    // Each slot copies the case mode in force when it is made, so '>' and '<' affect only the
    // positions after them.
    int caseMode = 0;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        Slot s;
        s.caseMode = caseMode;
        switch (c.unicode()) {
        case '>':
            if (i + 1 < mask.size() && mask[i + 1] == u'<') { caseMode = 0; ++i; }
            else caseMode = 1;
            continue;
        case '<':
            if (i + 1 < mask.size() && mask[i + 1] == u'>') { caseMode = 0; ++i; }
            else caseMode = -1;
            continue;
        case '!': continue;
        case '\\':
            if (i + 1 >= mask.size()) continue;
            s.literal = mask[++i];
            break;
        case '0': s.kind = Kind::Digit; s.required = true; break;
        case '9': s.kind = Kind::Digit; break;
        case '#': s.kind = Kind::DigitOrSign; break;
        case 'L': s.kind = Kind::Letter; s.required = true; break;
        case 'l': s.kind = Kind::Letter; break;
        case 'A': s.kind = Kind::AlphaNum; s.required = true; break;
        case 'a': s.kind = Kind::AlphaNum; break;
        case 'C': s.kind = Kind::Any; s.required = true; break;
        case 'c': s.kind = Kind::Any; break;
        case '_': s.literal = u' '; break;
        default: s.literal = c; break;
        }
        // Only characters that leave the switch by break get here; case marks, '!' and a '\' at
        // the very end take no position, so Length() can be smaller than the mask text.
        slots_.push_back(s);
    }
}

bool EditMask::Accepts(int pos, QChar ch) const
{
    if (pos < 0 || pos >= Length()) return false;
    const Slot& s = slots_[size_t(pos)];
    switch (s.kind) {
    case Kind::Literal: return false;
    case Kind::Digit: return ch.isDigit();
    case Kind::DigitOrSign: return ch.isDigit() || ch == u'+' || ch == u'-';
    case Kind::Letter: return ch.isLetter();
    case Kind::AlphaNum: return ch.isLetterOrNumber();
    case Kind::Any: return !ch.isNull();
    }
    return false;
}

bool EditMask::filled(const Slot& s, QChar ch) const
{
    // A space counts as untyped, like the blank character, because Stored() writes a space for an
    // empty position when literals are kept.
    return s.kind != Kind::Literal && !ch.isNull() && ch != blank_ && ch != u' ';
}

QChar EditMask::cased(const Slot& s, QChar ch) const
{
    return s.caseMode > 0 ? ch.toUpper() : s.caseMode < 0 ? ch.toLower() : ch;
}

QString EditMask::Display(const QString& stored) const
{
    if (IsEmpty()) return stored;
    QString out;
    out.reserve(Length());
    // A value stored with its literals holds every position; one stored
    // without them (also under a mask that keeps them: digits read from
    // elsewhere) fills the positions in order.
    bool positional = saveLiterals_;
    // One literal out of place is enough to drop the positional reading. Under "00/00;1;_",
    // "12/34" passes, while "1234" has '3' where '/' belongs and is filled in order below; both
    // show as "12/34". A short "12" passes too and shows as "12/__".
    for (int i = 0; positional && i < Length() && i < stored.size(); ++i)
        positional = slots_[size_t(i)].kind != Kind::Literal || stored[i] == slots_[size_t(i)].literal;
    if (positional) {
        for (int i = 0; i < Length(); ++i) {
            const Slot& s = slots_[size_t(i)];
            const QChar ch = i < stored.size() ? stored[i] : QChar();
            if (s.kind == Kind::Literal) out += s.literal;
            else out += filled(s, ch) && Accepts(i, ch) ? cased(s, ch) : blank_;
        }
        return out;
    }
    // k walks the stored text while i walks the mask. A character the current position refuses is
    // skipped for good, so "12-34" also comes out as "12/34".
    int k = 0;
    for (int i = 0; i < Length(); ++i) {
        const Slot& s = slots_[size_t(i)];
        if (s.kind == Kind::Literal) {
            out += s.literal;
            continue;
        }
        while (k < stored.size() && !Accepts(i, stored[k])) ++k;
        out += k < stored.size() ? cased(s, stored[k++]) : blank_;
    }
    return out;
}

QString EditMask::Stored(const QString& display) const
{
    if (IsEmpty()) return display;
    QString out;
    bool any = false;
    for (int i = 0; i < Length(); ++i) {
        const Slot& s = slots_[size_t(i)];
        const QChar ch = i < display.size() ? display[i] : QChar();
        if (s.kind == Kind::Literal) {
            if (saveLiterals_) out += s.literal;
            continue;
        }
        if (filled(s, ch)) {
            out += cased(s, ch);
            any = true;
        } else if (saveLiterals_) {
            // The space holds the place so that later characters stay aligned with their slots:
            // "1_/34" becomes "1 /34". Without literals nothing is written and the gap closes,
            // giving "134".
            out += u' ';
        }
    }
    // Literals alone are not a value: an untouched "__/__" is stored as an empty string, not as a
    // bare slash.
    if (!any) return {};
    while (out.endsWith(u' ')) out.chop(1);
    return out;
}

bool EditMask::Complete(const QString& display) const
{
    if (Stored(display).isEmpty()) return true;
    for (int i = 0; i < Length(); ++i) {
        const Slot& s = slots_[size_t(i)];
        // A text shorter than the mask reads as null past its end, which leaves a required slot
        // unfilled. "12/3_" fails under "00/00" but passes under "99/99".
        if (s.required && !filled(s, i < display.size() ? display[i] : QChar())) return false;
    }
    return true;
}

QString EditMask::QtInputMask() const
{
    if (IsEmpty()) return {};
    // Characters with a meaning in Qt's own grammar; as literals they need a backslash or Qt would
    // read them as mask codes.
    static const QString meta = u"AaNnXx90Dd#HhBb><!{}[]\\;|"_s;
    QString out;
    int caseMode = 0;
    for (const Slot& s : slots_) {
        // A case mark is written only when the mode changes, and not for literals, which have no
        // case to convert. With '_' as blank, ">LL-0" becomes ">aa-0;_".
        if (s.caseMode != caseMode && s.kind != Kind::Literal) {
            out += s.caseMode > 0 ? u'>' : s.caseMode < 0 ? u'<' : u'!';
            caseMode = s.caseMode;
        }
        switch (s.kind) {
        case Kind::Literal:
            if (meta.contains(s.literal)) out += u'\\';
            out += s.literal;
            break;
        // Every position optional for Qt: a half-typed text stays editable and
        // Complete() decides when it is written.
        case Kind::Digit: out += u'0'; break;
        case Kind::DigitOrSign: out += u'#'; break;
        case Kind::Letter: out += u'a'; break;
        case Kind::AlphaNum: out += u'n'; break;
        case Kind::Any: out += u'x'; break;
        }
    }
    return out + u';' + blank_;
}

QString EditMask::IncompleteMessage(const QString& display)
{
    return u"Valor incompleto: '%1'. Preencha todas as posições obrigatórias ou use Esc para desfazer a alteração"_s.arg(display);
}

void EditMask::ApplyTo(QLineEdit* edit) const
{
    const QString qt = QtInputMask();
    if (edit->inputMask() != qt) edit->setInputMask(qt);
}

}  // namespace vcl
