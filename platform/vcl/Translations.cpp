/*
 * Loads Qt's qtbase catalogue for Brazilian Portuguese into a translator that is a named direct
 * child of the application; finding that child again is how a second call knows there is nothing
 * left to do.
 */
#include "vcl/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace vcl {

bool LoadQtTranslations(QCoreApplication& app)
{
    static const char* const kName = "vcl_qt_pt_BR";
    if (app.findChild<QTranslator*>(QLatin1String(kName), Qt::FindDirectChildrenOnly)) return true;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(kName));
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (!translator->load(brasil, u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleting the translator also takes its name off the application's children, so a later
        // call tries the load again instead of returning true.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace vcl
