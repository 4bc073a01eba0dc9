#pragma once
// Qt's own file dialog, made safe to point at a folder that holds an open
// database: it names each file's type from its name alone and never opens
// what it lists. Closing any descriptor of a database file drops every POSIX
// lock the process holds on it, so a dialog that peeked into demo.db, its
// -wal or -shm to guess their types would leave the session writing unlocked.
// Every file dialog of the program is this one.

#include <QFileDialog>
#include <memory>

class QAbstractFileIconProvider;

namespace vcl {

namespace detail {
// Outlives the dialog's file model (a base constructed before QFileDialog).
struct FileDialogIcons {
    FileDialogIcons();
    ~FileDialogIcons();
    std::unique_ptr<QAbstractFileIconProvider> icons;
};
}  // namespace detail

class FileDialog : private detail::FileDialogIcons, public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& caption = {}, const QString& directory = {},
               const QString& filter = {});

    // The chosen file, or empty when the user cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption = {}, const QString& directory = {},
                                   const QString& filter = {});
    // Asks before replacing an existing file.
    static QString getSaveFileName(QWidget* parent, const QString& caption = {}, const QString& directory = {},
                                   const QString& filter = {});
};

}  // namespace vcl
