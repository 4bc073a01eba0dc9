// libFuzzer target for the Oracle-dialect translator (run by hand with
// scripts/fuzz/run-translator-fuzz; not part of the build or of CI).
// Any input must end in a translation or an EDatabaseError, never a crash.

#include "db/sqlite/Engine.h"
#include "db/sqlite/Translator.h"

#include <QString>
#include <cstdint>

namespace {

class FakeHost : public db::sqlite::TranslatorHost {
public:
    QString catalogFunction(const QString& name) override
    {
        return name.compare(QLatin1String("ZORPA.PKG.F"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ZORPA__PKG__F") : QString();
    }
    void touchTable(const QString&) override {}
    QString columnType(const QString&, const QString& column) override
    {
        if (column.startsWith(u'D')) return QStringLiteral("DATE");
        if (column.startsWith(u'V')) return QStringLiteral("NUMBER(12,2)");
        if (column.startsWith(u'N')) return QStringLiteral("NUMBER(10)");
        if (column.startsWith(u'C')) return QStringLiteral("VARCHAR2(20)");
        return {};
    }
    QStringList columnNames(const QString&) override { return {QStringLiteral("C1"), QStringLiteral("N1"), QStringLiteral("D1")}; }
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
