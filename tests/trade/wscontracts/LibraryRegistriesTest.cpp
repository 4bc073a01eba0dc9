// The registries a library fills at load: every contract, once, with the
// namespace hosts of the user's settings.

#include "trade/wscontracts/LibraryRegistries.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

// Checks, against a settings file in a temporary directory, that registering the library's
// contracts fills the shared registries once and builds namespaces from the configured host.
TEST(LibraryRegistries, LoadRegistersEveryContractOnceWithTheConfiguredHost)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Qt looks up the user's configuration directory through this variable, so it is set before
    // the first QSettings is built.
    setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    {
        // The inner scope ends the object, which writes the file to disk before registration
        // starts.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Veltrana"_s,
                           u"Patches"_s);
        settings.setValue(u"WebServices/ServiceNamespace"_s, u"https://cargas.exemplo.com.br"_s);
    }

    wscontracts::registerLibraryContracts();
    soap::Registries& reg = wscontracts::libraryRegistries();
    EXPECT_EQ(reg.invokables().size(), 14u);
    EXPECT_EQ(reg.remotables().size(), 1013u + 235u + 204u + 2u);

    wscontracts::registerLibraryContracts();  // a second initialization registers nothing
    EXPECT_EQ(reg.invokables().size(), 14u);
    EXPECT_EQ(reg.remotables().size(), 1013u + 235u + 204u + 2u);

    const auto* cargas = reg.invokables().find("ICargas");
    ASSERT_NE(cargas, nullptr);
    EXPECT_EQ(cargas->ns.rfind("https://cargas.exemplo.com.br", 0), 0u) << cargas->ns;
}
