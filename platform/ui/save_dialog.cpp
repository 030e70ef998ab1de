#include "platform/ui/save_dialog.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace ui {

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& defaultSuffix)
{
    // The folder of the last file chosen, for the next export of the session.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    folder = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

} // namespace ui
