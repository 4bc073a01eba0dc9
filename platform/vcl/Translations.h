#pragma once
// Qt's own texts (file, print and input dialogs, standard buttons, the
// context menu of edits) in Brazilian Portuguese, from Qt's translation
// catalogues (Debian package qt6-translations-l10n).

class QCoreApplication;

namespace vcl {

// Installs the Brazilian Portuguese catalogue of Qt's base module on `app`,
// once per application. False when the catalogue is not installed: Qt then
// speaks English.
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace vcl
