#include "vcl/FileDialog.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace vcl {

namespace {

// Icons and type names by the file's name only: Qt's default guesses a type
// it cannot tell from the extension by reading the file's first bytes.
class IconsByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot()) return QAbstractFileIconProvider::icon(Drive);
        if (info.isDir()) return QAbstractFileIconProvider::icon(Folder);
        return QAbstractFileIconProvider::icon(File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return u"Pasta"_s;
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.isDefault() ? u"Arquivo"_s : mime.comment();
    }
};

}  // namespace

namespace detail {
FileDialogIcons::FileDialogIcons() : icons(std::make_unique<IconsByName>()) {}
FileDialogIcons::~FileDialogIcons() = default;
}  // namespace detail

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // A desktop's own dialog would look into the files itself.
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(icons.get());
}

namespace {

// The one file the user chose in a dialog of this mode, or empty when cancelled.
QString chooseFile(FileDialog& d, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    d.setFileMode(mode);
    d.setAcceptMode(accept);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}

}  // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter)
{
    FileDialog d(parent, caption, directory, filter);
    return chooseFile(d, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter)
{
    FileDialog d(parent, caption, directory, filter);
    return chooseFile(d, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

}  // namespace vcl
