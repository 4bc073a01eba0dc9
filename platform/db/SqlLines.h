#pragma once
// A statement as a list of lines. Every change is reported to the owner (a
// query closes itself and derives its params again).

#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class SqlLines {
public:
    SqlLines() = default;
    SqlLines(const SqlLines&) = delete;
    SqlLines& operator=(const SqlLines&) = delete;

    int Count() const { return int(lines_.size()); }
    QString operator[](int index) const { return Strings(index); }
    QString Strings(int index) const;                 // raises rtl::EListError out of range
    void setStrings(int index, const QString& line);
    int Add(const QString& line);
    void Insert(int index, const QString& line);
    void Delete(int index);
    void Clear();
    int IndexOf(const QString& line) const;
    // Lines joined, each ended by CR LF; setting splits on CR LF, LF or CR.
    QString Text() const;
    void setText(const QString& text);
    void Assign(const SqlLines& other) { setLines(other.lines_); }
    void AddStrings(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines);
    // Groups changes: the owner hears one change at the end.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    // Grows with every change (also inside BeginUpdate/EndUpdate): lets the
    // owner keep what it derives from the text until the text changes.
    quint64 revision() const { return revision_; }

    std::function<void()> OnChange;

private:
    void changed();
    QStringList lines_;
    quint64 revision_ = 0;
    int updating_ = 0;
    bool dirty_ = false;
};

}  // namespace db
