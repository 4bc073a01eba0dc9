/*
 * Holds a statement's lines and sends each edit through changed(), which raises the revision and
 * calls OnChange at once, or, between BeginUpdate() and EndUpdate(), only marks the list dirty. An
 * index out of range throws before anything is altered, so a failed call leaves lines and revision
 * as they were.
 */
#include "db/SqlLines.h"

#include "rtl/Exception.h"
#include "rtl/Messages.h"
#include "rtl/StringList.h"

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
    // Unlike the other checks this one allows index == size, which appends.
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

// Lines are looked up, joined and split as a string list does it.
int SqlLines::IndexOf(const QString& line) const
{
    return rtl::StringList(lines_).IndexOf(line);
}

QString SqlLines::Text() const
{
    return rtl::StringList(lines_).Text();
}

void SqlLines::setText(const QString& text)
{
    rtl::StringList lines;
    lines.setText(text);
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
    // Calls nest: after two BeginUpdate(), three Add() and two EndUpdate() the revision has risen
    // by 3 and OnChange runs once. An EndUpdate() without its begin does nothing.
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
