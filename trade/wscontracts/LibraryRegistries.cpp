#include "trade/wscontracts/LibraryRegistries.h"

#include "trade/wscontracts/WSContracts.h"

#include <QSettings>
#include <QString>

namespace wscontracts {

namespace {

std::optional<std::string> hostFromSettings(std::string_view key)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrana"),
                       QStringLiteral("Patches"));
    settings.beginGroup(QStringLiteral("WebServices"));
    const QString value = settings.value(QString::fromUtf8(key.data(), qsizetype(key.size()))).toString().trimmed();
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
