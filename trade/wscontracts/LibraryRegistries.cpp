/*
 * Holds one set of registries, built on first use with namespace hosts looked up in the user's
 * settings, and registers the contracts there.
 */
#include "trade/wscontracts/LibraryRegistries.h"

#include "trade/wscontracts/WSContracts.h"

#include <QSettings>
#include <QString>

using namespace Qt::StringLiterals;

namespace wscontracts {

namespace {

std::optional<std::string> hostFromSettings(std::string_view key)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Veltrana"_s,
                       u"Patches"_s);
    settings.beginGroup(u"WebServices"_s);
    const QString value = settings.value(QString::fromUtf8(key.data(), qsizetype(key.size()))).toString().trimmed();
    // A missing or blank entry counts as no host, so the namespace falls back to its default.
    if (value.isEmpty()) return std::nullopt;
    return value.toStdString();
}

}  // namespace

soap::Registries& libraryRegistries()
{
    static soap::Registries registries(namespaceSettings(hostFromSettings));
    return registries;
}

void registerLibraryContracts()
{
    registerAll(libraryRegistries());
}

}  // namespace wscontracts
