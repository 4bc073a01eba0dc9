#pragma once
// Windows-1252, the 8-bit code page of the files that banks and printers
// receive: one byte per character, '?' for a character it has no code for.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rtl {

QByteArray toCp1252(const QString& text);
// The same bytes, added to the end of `out`.
void appendCp1252(QByteArray& out, QStringView text);
QString fromCp1252(const QByteArray& bytes);
QString fromCp1252(const char* bytes, qsizetype n);

// Each line encoded and ended by CR LF, the line end of bank and printer files.
QByteArray toCp1252Lines(const QStringList& lines);

}  // namespace rtl
