/*
 * Wraps one QStringList and offers three views of it: indexed lines, "name=value" pairs and
 * delimited text. Indexed reads and deletions pass through checkIndex, which throws before the
 * list is touched. The pair methods build on IndexOfName, which yields -1 for an absent name.
 * setText and setDelimited clear the list and then refill it, so they replace what was there.
 */
#include "rtl/StringList.h"

#include "rtl/Exception.h"
#include "rtl/Messages.h"

using namespace Qt::StringLiterals;

namespace rtl {

void StringList::checkIndex(int index) const
{
    if (index < 0 || index >= items_.size())
        throw EListError(rtl::msg::ListIndexError(index));
}

int StringList::Add(const QString& s)
{
    items_.append(s);
    return int(items_.size()) - 1;
}

void StringList::Insert(int index, const QString& s)
{
    // Insert tests the range itself because index == size is legal here and appends, while
    // checkIndex would refuse it.
    if (index < 0 || index > items_.size())
        throw EListError(rtl::msg::ListIndexError(index));
    items_.insert(index, s);
}

void StringList::Delete(int index)
{
    checkIndex(index);
    items_.removeAt(index);
}

// The reference points into items_, so use it before the list is changed again.
QString& StringList::operator[](int index)
{
    checkIndex(index);
    return items_[index];
}

const QString& StringList::operator[](int index) const
{
    checkIndex(index);
    return items_[index];
}

int StringList::IndexOf(const QString& s) const
{
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Ending each line, the last included, keeps an empty list ("") apart from a list with one empty
// line (CR LF).
QString StringList::Text() const
{
    QString out;
    for (const QString& s : items_) {
        out += s;
        out += u"\r\n"_s;
    }
    return out;
}

void StringList::setText(const QString& text)
{
    items_.clear();
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const int start = i;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        items_.append(text.mid(start, i - start));
        // A CR and an LF right after it count as one break, so "a\r\n\r\nb" gives "a", "" and "b".
        // In the order LF CR they are two breaks.
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
    }
}

int StringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < items_.size(); ++i) {
        const int eq = int(items_[i].indexOf(u'='));
        // The first match wins. Lines without '=' are passed over, and "=x" has the empty name.
        if (eq >= 0 && QStringView(items_[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StringList::Names(int index) const
{
    const QString& s = (*this)[index];
    const int eq = int(s.indexOf(u'='));
    return eq >= 0 ? s.left(eq) : QString();
}

QString StringList::ValueFromIndex(int index) const
{
    // A negative index gives "" so that the -1 of IndexOfName can be passed straight in; an index
    // past the end still throws.
    if (index < 0)
        return {};
    const QString& s = (*this)[index];
    const int eq = int(s.indexOf(u'='));
    return eq >= 0 ? s.mid(eq + 1) : QString();
}

QString StringList::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

// Only the first matching line is changed, and it takes the caller's spelling of the name. An
// empty value for an absent name does nothing.
void StringList::setValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            items_.removeAt(i);
    } else if (i >= 0) {
        items_[i] = name + u'=' + value;
    } else {
        items_.append(name + u'=' + value);
    }
}

QString StringList::delimitedText(QChar delim, QChar quote, bool strict) const
{
    // One empty item would otherwise look the same as an empty list.
    if (items_.size() == 1 && items_[0].isEmpty())
        return QString(2, quote);
    QString out;
    for (int i = 0; i < items_.size(); ++i) {
        const QString& s = items_[i];
        bool needsQuotes = false;
        for (QChar c : s) {
            // NUL forces quotes even in strict mode, because outside quotes it can end the text
            // when setDelimited reads it.
            if ((!strict && c <= u' ') || c == quote || c == delim || c.isNull()) {
                needsQuotes = true;
                break;
            }
        }
        if (i)
            out += delim;
        if (needsQuotes) {
            QString q = s;
            q.replace(quote, QString(2, quote));
            out += quote + q + quote;
        } else {
            out += s;
        }
    }
    return out;
}

void StringList::setDelimited(const QString& text, QChar delim, QChar quote, bool strict)
{
    items_.clear();
    const int n = int(text.size());
    int i = 0;
    // NUL is left out so that skipBlanks stops on it and the main loop can end there.
    auto isBlank = [](QChar c) { return c.unicode() >= 1 && c <= u' '; };
    auto skipBlanks = [&] {
        if (!strict)
            while (i < n && isBlank(text[i]))
                ++i;
    };
    skipBlanks();
    while (i < n && !text[i].isNull()) {  // a NUL ends the text
        QString item;
        if (text[i] == quote) {
            ++i;
            // A doubled quote adds one quote and a single one closes the item, so "a""b" in quotes
            // reads as a"b. Without a closing quote the item runs to the end of the text.
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            // With delimiter ',' the text "a b,c" gives three items when not strict, and "a b" and
            // "c" when strict.
            while (i < n && text[i] != delim && (strict || text[i] > u' '))
                ++i;
            item = text.mid(start, i - start);
        }
        items_.append(item);
        skipBlanks();
        if (i < n && text[i] == delim) {
            // A delimiter as the last character stands before one more, empty item: "a," gives "a"
            // and "". The loop would end without adding it.
            if (i + 1 == n)
                items_.append(QString());
            ++i;
            skipBlanks();
        }
    }
}

QString StringList::DelimitedText() const { return delimitedText(delimiter, quoteChar, strictDelimiter); }
void StringList::setDelimitedText(const QString& text) { setDelimited(text, delimiter, quoteChar, strictDelimiter); }
QString StringList::CommaText() const { return delimitedText(u',', u'"', false); }
void StringList::setCommaText(const QString& text) { setDelimited(text, u',', u'"', false); }

}  // namespace rtl
