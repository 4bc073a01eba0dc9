/*
 * Keeps ini files, per-user settings and secrets taken from the environment. IniFile holds the
 * file as a list of raw lines; its public methods call load() first, directly or through another
 * method, then locate section and key by line index, and changes end in save(). Those indices hold
 * only until the list is next reloaded or edited. UserSettings keeps no values itself: each call
 * opens a QSettings on the computed file and group. Secrets live in one mutex-guarded map for the
 * whole process, and their bytes are overwritten before the memory is released.
 */
#include "rtl/Settings.h"

#include "rtl/Encoding.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace rtl {

// --- IniFile -----------------------------------------------------------------

struct IniFile::Data {
    // Line texts without their line ends; save() puts lineEnd after each one, the last included.
    QStringList lines;
    bool cp1252 = false;
    bool bom = false;
    QString lineEnd = u"\n"_s;
    bool loaded = false;
    // Time and size of the file as last read or written, which load() compares to detect outside
    // changes. A missing file has a null time and size -1.
    QDateTime modified;
    qint64 size = -1;
};

namespace {

QString stripQuotes(const QString& v)
{
    // The length check keeps a lone quote character from counting as both opening and closing
    // quote. One pair at most is removed.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Section name of a header line, or a null string when it is not one.
QString headerName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
        const int close = int(t.indexOf(u']'));
        // Text after the bracket is ignored: "[ Main ] x" gives "Main". A line with no closing
        // bracket is not a header.
        if (close > 0)
            return t.mid(1, close - 1).trimmed();
    }
    return QString();
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(u';');
}

// Key and value of a "key=value" line.
bool splitEntry(const QString& line, QString& key, QString& value)
{
    if (isComment(line) || !headerName(line).isNull())
        return false;
    // Only the first '=' splits, so "url=a=b" gives key "url" and value "a=b".
    const int eq = int(line.indexOf(u'='));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    // Trimming comes before the quotes are removed, so blanks inside the quotes survive.
    value = stripQuotes(line.mid(eq + 1).trimmed());
    return !key.isEmpty();
}

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName), d_(std::make_unique<Data>()) {}
IniFile::~IniFile() = default;

void IniFile::load() const
{
    const QFileInfo fi(fileName_);
    const bool exists = fi.exists();
    const QDateTime modified = exists ? fi.lastModified() : QDateTime();
    const qint64 size = exists ? fi.size() : -1;
    // Both time and size must match for the cached lines to be kept. A file that is still missing
    // matches too, and stays an empty list.
    if (d_->loaded && modified == d_->modified && size == d_->size)
        return;
    Data fresh;
    fresh.loaded = true;
    fresh.modified = modified;
    fresh.size = size;
    QFile f(fileName_);
    if (exists && f.open(QIODevice::ReadOnly)) {
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            fresh.bom = true;
            bytes.remove(0, 3);
        }
        // Plain ASCII is valid UTF-8 and stays UTF-8. Any invalid sequence switches the whole file
        // to Windows-1252, and the flag makes save() write it back that way.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (utf8.hasError()) {
            text = fromCp1252(bytes);
            fresh.cp1252 = true;
        }
        // One CRLF anywhere selects CRLF for every line on the next save.
        if (text.contains(u"\r\n"_s))
            fresh.lineEnd = u"\r\n"_s;
        StringList sl;
        sl.setText(text);
        fresh.lines = sl.toQStringList();
    }
    *d_ = std::move(fresh);
}

void IniFile::save()
{
    QString text;
    for (const QString& l : d_->lines)
        text += l + d_->lineEnd;
    QByteArray bytes = d_->cp1252 ? toCp1252(text) : text.toUtf8();
    if (d_->bom)
        bytes.prepend("\xEF\xBB\xBF");
    // The target folder may not exist before the first write. If it cannot be created, the open
    // below fails and raises the error.
    const QFileInfo fi(fileName_);
    if (!fi.absoluteDir().exists())
        QDir().mkpath(fi.absolutePath());
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed write
    // leaves the old file in place.
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(rtl::msg::CannotWriteFile(fileName_));
    // Takes over the stamps of the file just written; otherwise the next load() would read back
    // our own change.
    const QFileInfo after(fileName_);
    d_->modified = after.lastModified();
    d_->size = after.size();
}

// The first matching header wins, so a later section with the same name is not reached by lookups.
int IniFile::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (int i = 0; i < d_->lines.size(); ++i) {
        const QString name = headerName(d_->lines[i]);
        if (!name.isNull() && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Stops at the next header or at the end of the list, so trailing blank and comment lines belong
// to the section.
int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < d_->lines.size() && headerName(d_->lines[i]).isNull())
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString& ident) const
{
    // Accepts the -1 of findSection, so callers can nest the two calls without a check.
    if (header < 0)
        return -1;
    const QString wanted = ident.trimmed();
    const int end = sectionEnd(header);
    QString key, value;
    for (int i = header + 1; i < end; ++i)
        if (splitEntry(d_->lines[i], key, value) && key.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& ident, const QString& dflt) const
{
    load();
    const int line = findKey(findSection(section), ident);
    // The default is for a missing key only; "key=" returns an empty string.
    if (line < 0)
        return dflt;
    QString key, value;
    splitEntry(d_->lines[line], key, value);
    return value;
}

int IniFile::ReadInteger(const QString& section, const QString& ident, int dflt) const
{
    QString s = ReadString(section, ident, QString());
    // Rewrites the prefix to the '$' form: "0x1F" becomes "$1F", which is 31. Text that is not a
    // number gives dflt.
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        s = u'$' + s.mid(2);
    return StrToIntDef(s, dflt);
}

bool IniFile::ReadBool(const QString& section, const QString& ident, bool dflt) const
{
    return ReadInteger(section, ident, dflt ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    load();
    const QString entry = ident.trimmed() + u'=' + value;
    int header = findSection(section);
    if (header < 0) {
        d_->lines << u'[' + section.trimmed() + u']' << entry;
    } else if (int line = findKey(header, ident); line >= 0) {
        // The whole line is replaced, so the old spacing and any quotes around the old value go
        // with it.
        d_->lines[line] = entry;
    } else {
        // With "[A]", "a=1", a blank and "[B]", the end is 3 and the loop steps back to 2, so the
        // new key lands right after "a=1". The bound keeps it below the header when the section
        // has no keys.
        int at = sectionEnd(header);
        while (at > header + 1 && d_->lines[at - 1].trimmed().isEmpty())
            --at;  // before the blank lines that separate sections
        d_->lines.insert(at, entry);
    }
    save();
}

void IniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? u"1"_s : u"0"_s);
}

bool IniFile::SectionExists(const QString& section) const
{
    load();
    return findSection(section) >= 0;
}

bool IniFile::ValueExists(const QString& section, const QString& ident) const
{
    load();
    return findKey(findSection(section), ident) >= 0;
}

std::vector<std::pair<QString, QString>> IniFile::entries(const QString& section) const
{
    load();
    std::vector<std::pair<QString, QString>> found;
    const int header = findSection(section);
    if (header < 0)
        return found;
    QString key, value;
    for (int i = header + 1, end = sectionEnd(header); i < end; ++i)
        if (splitEntry(d_->lines[i], key, value))
            found.emplace_back(key, value);
    return found;
}

void IniFile::ReadSection(const QString& section, StringList& idents) const
{
    const auto found = entries(section);
    idents.Clear();
    for (const auto& [key, value] : found)
        idents.Add(key);
}

void IniFile::ReadSections(StringList& sections) const
{
    load();
    sections.Clear();
    for (const QString& l : d_->lines) {
        const QString name = headerName(l);
        if (!name.isNull())
            sections.Add(name);
    }
}

// The lines are rebuilt from the parsed parts, without the file's spacing or outer quotes.
void IniFile::ReadSectionValues(const QString& section, StringList& values) const
{
    const auto found = entries(section);
    values.Clear();
    for (const auto& [key, value] : found)
        values.Add(key + u'=' + value);
}

void IniFile::EraseSection(const QString& section)
{
    load();
    const int header = findSection(section);
    if (header < 0)
        return;
    // The range runs up to the next header, so comments standing just above that header are
    // removed as well.
    const int end = sectionEnd(header);
    d_->lines.remove(header, end - header);
    save();
}

void IniFile::DeleteKey(const QString& section, const QString& ident)
{
    load();
    const int line = findKey(findSection(section), ident);
    if (line < 0)
        return;
    d_->lines.removeAt(line);
    save();
}

// --- UserSettings --------------------------------------------------------------

UserSettings::UserSettings(const QString& keyPath)
{
    // Empty parts are skipped, so leading, doubled and trailing separators make no difference.
    QStringList parts = QString(keyPath).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare(u"Software", Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // With just one name left, it serves as both folder and file: "\Software\Acme" gives
    // Acme/Acme.conf with an empty group.
    const QString org = parts.isEmpty() ? u"Veltrana"_s : parts.takeFirst();
    const QString app = parts.isEmpty() ? org : parts.takeFirst();
    group_ = parts.join(u'/');
    // The config dir is looked up on every construction, so a changed
    // XDG_CONFIG_HOME is honoured.
    file_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + org + u'/' + app +
            u".conf"_s;
}

QString UserSettings::ReadString(const QString& name, const QString& dflt) const
{
    QSettings s(file_, QSettings::IniFormat);
    if (!group_.isEmpty())
        s.beginGroup(group_);
    // Testing contains() first keeps a stored empty string apart from a missing value.
    return s.contains(name) ? s.value(name).toString() : dflt;
}

void UserSettings::WriteString(const QString& name, const QString& value)
{
    QSettings s(file_, QSettings::IniFormat);
    if (!group_.isEmpty())
        s.beginGroup(group_);
    s.setValue(name, value);
    s.endGroup();
    // Forces the write now, so that status() can report a failure; otherwise it would happen
    // later, with nobody left to raise the error.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw EInOutError(rtl::msg::CannotWriteFile(file_));
}

bool UserSettings::ValueExists(const QString& name) const
{
    QSettings s(file_, QSettings::IniFormat);
    if (!group_.isEmpty())
        s.beginGroup(group_);
    return s.contains(name);
}

void UserSettings::DeleteValue(const QString& name)
{
    QSettings s(file_, QSettings::IniFormat);
    if (!group_.isEmpty())
        s.beginGroup(group_);
    // QSettings also removes the keys nested below this name, and an empty name clears the whole
    // group.
    s.remove(name);
    s.endGroup();
    s.sync();
}

// ---------------------------------------------------------------- secrets

namespace {

void wipeMemory(void* p, size_t n)
{
    // volatile: the compiler may not drop stores to memory about to be freed
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--) *b++ = 0;
}

struct SecretStore {
    std::mutex lock;
    std::map<std::string, std::string> values;
    // Runs at normal process exit, since the store is a function-local static, and overwrites the
    // values before the map frees them.
    ~SecretStore()
    {
        for (auto& [name, value] : values) wipeMemory(value.data(), value.size());
    }
};

SecretStore& secretStore()
{
    static SecretStore store;
    return store;
}

}  // namespace

void MarkProcessNotDumpable()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

QString EnvironmentSecret(const char* name)
{
    SecretStore& store = secretStore();
    const std::lock_guard<std::mutex> guard(store.lock);
    // Creates an empty entry when the name is new, so a variable that was never set yields an
    // empty string.
    std::string& value = store.values[name];
    if (char* env = ::getenv(name)) {
        const size_t n = std::strlen(env);
        // The old value is overwritten first because assign() may move to a new buffer and free
        // this one as it is.
        wipeMemory(value.data(), value.size());
        value.assign(env, n);
        // Must come after the copy above and before unsetenv, which drops the entry without
        // clearing its bytes.
        wipeMemory(env, n);   // the environment block itself (what /proc/self/environ shows)
        ::unsetenv(name);
    }
    if (!value.empty()) MarkProcessNotDumpable();
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// Affects the stored copy only: if the variable has been set again, the next EnvironmentSecret
// call picks it up.
void ForgetEnvironmentSecret(const char* name)
{
    SecretStore& store = secretStore();
    const std::lock_guard<std::mutex> guard(store.lock);
    const auto it = store.values.find(name);
    if (it == store.values.end()) return;
    wipeMemory(it->second.data(), it->second.size());
    store.values.erase(it);
}

void WipeString(QString& s)
{
    // On a shared buffer data() would first make a private copy and the wipe would hit that copy,
    // so shared strings are just released. The size is in bytes: 8 characters are 16.
    if (!s.isEmpty() && s.isDetached()) wipeMemory(s.data(), size_t(s.size()) * sizeof(QChar));
    s.clear();
}

void WipeBytes(QByteArray& b)
{
    if (!b.isEmpty() && b.isDetached()) wipeMemory(b.data(), size_t(b.size()));
    b.clear();
}

}  // namespace rtl

