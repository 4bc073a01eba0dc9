// libFuzzer target for the Oracle-dialect translator (run by hand with
// scripts/fuzz/run-translator-fuzz; not part of the build or of CI).
// Any input must end in a translation or an EDatabaseError, never a crash.

#include "db/sqlite/Engine.h"
#include "db/sqlite/Translator.h"

#include <QString>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

class FakeHost : public db::sqlite::TranslatorHost {
public:
    QString catalogFunction(const QString& name) override
    {
        return name.compare(QLatin1String("ZORPA.PKG.F"), Qt::CaseInsensitive) == 0 ? u"ZORPA__PKG__F"_s : QString();
    }
    void touchTable(const QString&) override {}
    QString columnType(const QString&, const QString& column) override
    {
        if (column.startsWith(u'D')) return u"DATE"_s;
        if (column.startsWith(u'V')) return u"NUMBER(12,2)"_s;
        if (column.startsWith(u'N')) return u"NUMBER(10)"_s;
        if (column.startsWith(u'C')) return u"VARCHAR2(20)"_s;
        return {};
    }
    QStringList columnNames(const QString&) override { return {u"C1"_s, u"N1"_s, u"D1"_s}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    FakeHost host;
    try {
        const db::sqlite::Tokens tokens = db::sqlite::tokenize(sql);
        if (db::sqlite::translate(tokens, host).kind == db::sqlite::StatementKind::Block) db::sqlite::parseProgram(tokens);
    } catch (const db::EDatabaseError&) {
    }
    return 0;
}
