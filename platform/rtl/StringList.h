#pragma once
// A list of strings with the run-time library's string-list behaviour:
// case-insensitive lookups, "name=value" lines, Text with CR LF line ends,
// comma text with quoting.

#include <QString>
#include <QStringList>

namespace rtl {

class StringList {
public:
    StringList() = default;
    StringList(const QStringList& lines) : items_(lines) {}
    StringList(std::initializer_list<QString> lines) : items_(lines) {}

    int Add(const QString& s);                    // index of the new line
    void Insert(int index, const QString& s);     // 0..Count, EListError otherwise
    void Delete(int index);                       // EListError out of range
    void Clear() { items_.clear(); }
    void AddStrings(const StringList& other) { items_ += other.items_; }
    int Count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }

    QString& operator[](int index);               // EListError out of range
    const QString& operator[](int index) const;

    int IndexOf(const QString& s) const;          // case-insensitive, -1 when absent

    // Every line followed by CR LF.
    QString Text() const;
    // Splits on CR LF, LF or CR; a final line end adds no empty line.
    void setText(const QString& text);

    // "name=value" lines; names compare case-insensitively.
    int IndexOfName(const QString& name) const;
    QString Names(int index) const;               // "" for a line without '='
    QString ValueFromIndex(int index) const;
    QString Values(const QString& name) const;    // "" when absent
    void setValue(const QString& name, const QString& value);  // an empty value deletes the line

    // Items joined by the delimiter; an item holding a blank, a control
    // character, the quote or the delimiter is quoted (quotes doubled).
    // On set, blanks also separate unquoted items unless strictDelimiter.
    QString DelimitedText() const;
    void setDelimitedText(const QString& text);
    QString CommaText() const;
    void setCommaText(const QString& text);
    QChar delimiter = u',';
    QChar quoteChar = u'"';
    bool strictDelimiter = false;

    const QStringList& toQStringList() const { return items_; }
    operator const QStringList&() const { return items_; }

    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }
    bool operator==(const StringList& o) const { return items_ == o.items_; }

private:
    QString delimitedText(QChar delim, QChar quote, bool strict) const;
    void setDelimited(const QString& text, QChar delim, QChar quote, bool strict);
    void checkIndex(int index) const;

    QStringList items_;
};

}  // namespace rtl
