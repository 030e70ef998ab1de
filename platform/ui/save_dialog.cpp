#include "platform/ui/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace ui {

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& defaultSuffix, const QString& suggestedName)
{
    // The folder of the last file chosen, for the next one of the session; at first the
    // documents folder, or home where there is none (the dialog would offer its name as the file's).
    static QString folder;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(folder).exists())
            folder = QDir::homePath();
    }
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    folder = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

} // namespace ui
