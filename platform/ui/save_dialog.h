#pragma once
// The standard save dialog: asks for a file to write, with the given type filter; confirms
// before replacing a file and adds the suffix when the name is typed without one.
#include <QString>

class QWidget;

namespace ui {

// The chosen file's path; empty when the person cancels. The name box starts with
// suggestedName, selected, so that typing replaces it.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& defaultSuffix, const QString& suggestedName = {});

} // namespace ui
