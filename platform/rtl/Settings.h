#pragma once
// Ini files and per-user settings.
//
// IniFile reads and writes a classic ini file in place: sections and keys
// compare case-insensitively, blanks around keys and values are dropped,
// a value wrapped in matching quotes loses them, lines starting with ';'
// are comments, and a write keeps every other line of the file as it was.
// The file is read as UTF-8, or as Windows-1252 when it is not valid UTF-8,
// and written back in the encoding it was read in. It is re-read when it
// changes on disk; each write replaces the file atomically.
//
// UserSettings stands for a per-user registry key: "\Software\<org>\<app>\A\B"
// is the group "A/B" of the file <user config dir>/<org>/<app>.conf.

#include "rtl/StringList.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace rtl {

class IniFile {
public:
    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident, const QString& dflt) const;
    int ReadInteger(const QString& section, const QString& ident, int dflt) const;  // decimal or hex ("0x", "$")
    bool ReadBool(const QString& section, const QString& ident, bool dflt) const;    // integer, non-zero is true
    // Writes raise EInOutError when the file cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);        // "1" / "0"

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    void ReadSection(const QString& section, StringList& idents) const;        // key names
    void ReadSections(StringList& sections) const;
    void ReadSectionValues(const QString& section, StringList& values) const;  // "key=value" lines
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

private:
    struct Data;
    void load() const;
    void save();
    int findSection(const QString& section) const;       // line of the header, -1
    int sectionEnd(int header) const;                    // line after the section's last line
    int findKey(int header, const QString& ident) const;  // line of the key, -1
    std::vector<std::pair<QString, QString>> entries(const QString& section) const;  // (key, value)

    QString fileName_;
    std::unique_ptr<Data> d_;
};

class UserSettings {
public:
    explicit UserSettings(const QString& keyPath);

    QString ReadString(const QString& name, const QString& dflt = {}) const;
    void WriteString(const QString& name, const QString& value);  // EInOutError when it cannot be stored
    bool ValueExists(const QString& name) const;
    void DeleteValue(const QString& name);
    const QString& fileName() const { return file_; }
    const QString& group() const { return group_; }

private:
    QString file_;
    QString group_;
};

// A secret handed over in the process environment (the role password): the
// first read takes it out of the environment (its bytes overwritten, the
// variable unset, so child processes and /proc never see it) and keeps it for
// later readers of the same process; a value set again in the environment
// replaces it. Empty when neither holds one.
QString EnvironmentSecret(const char* name);
// Forgets a secret taken by EnvironmentSecret (its copy overwritten).
void ForgetEnvironmentSecret(const char* name);
// No core dump and no debugger of the same user may read this process's
// memory from now on (prctl PR_SET_DUMPABLE 0): called once a secret is held.
// EnvironmentSecret calls it when it holds a value.
void MarkProcessNotDumpable();
// Overwrites a string's characters in place before it is dropped (the
// buffer is only this string's when it was built, not copied, by the caller).
void WipeString(QString& s);
void WipeBytes(QByteArray& b);

}  // namespace rtl
