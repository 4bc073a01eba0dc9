#include "db/SqlLines.h"

#include "rtl/Exception.h"
#include "rtl/Messages.h"

using namespace Qt::StringLiterals;

namespace db {

QString SqlLines::Strings(int index) const
{
    if (index < 0 || index >= lines_.size())
        throw rtl::EListError(rtl::msg::ListIndexError(index));
    return lines_[index];
}

void SqlLines::setStrings(int index, const QString& line)
{
    if (index < 0 || index >= lines_.size())
        throw rtl::EListError(rtl::msg::ListIndexError(index));
    lines_[index] = line;
    changed();
}

int SqlLines::Add(const QString& line)
{
    lines_.append(line);
    changed();
    return int(lines_.size()) - 1;
}

void SqlLines::Insert(int index, const QString& line)
{
    if (index < 0 || index > lines_.size())
        throw rtl::EListError(rtl::msg::ListIndexError(index));
    lines_.insert(index, line);
    changed();
}

void SqlLines::Delete(int index)
{
    if (index < 0 || index >= lines_.size())
        throw rtl::EListError(rtl::msg::ListIndexError(index));
    lines_.removeAt(index);
    changed();
}

void SqlLines::Clear()
{
    lines_.clear();
    changed();
}

int SqlLines::IndexOf(const QString& line) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].compare(line, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString SqlLines::Text() const
{
    QString out;
    for (const QString& l : lines_) {
        out += l;
        out += u"\r\n"_s;
    }
    return out;
}

void SqlLines::setText(const QString& text)
{
    QStringList lines;
    QString cur;
    bool pending = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << cur;
            cur.clear();
            pending = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending) lines << cur;
    setLines(lines);
}

void SqlLines::AddStrings(const QStringList& lines)
{
    lines_ += lines;
    changed();
}

void SqlLines::setLines(const QStringList& lines)
{
    lines_ = lines;
    changed();
}

void SqlLines::EndUpdate()
{
    if (updating_ > 0 && --updating_ == 0 && dirty_) {
        dirty_ = false;
        if (OnChange) OnChange();
    }
}

void SqlLines::changed()
{
    ++revision_;
    if (updating_ > 0) {
        dirty_ = true;
        return;
    }
    if (OnChange) OnChange();
}

}  // namespace db
