#include "platform/ui/glyphs.h"

#include <QApplication>
#include <QStyle>

namespace ui {

namespace {

struct Source {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

Source sourceOf(Glyph which)
{
    switch (which) {
    case Glyph::Exit: return {"application-exit", QStyle::SP_DialogCloseButton};
    case Glyph::New: return {"document-new", QStyle::SP_FileIcon};
    case Glyph::Change: return {"document-edit", QStyle::SP_FileDialogDetailedView};
    case Glyph::Delete: return {"edit-delete", QStyle::SP_TrashIcon};
    case Glyph::Find: return {"edit-find", QStyle::SP_FileDialogContentsView};
    case Glyph::Filter: return {"view-filter", QStyle::SP_FileDialogListView};
    case Glyph::Print: return {"document-print", QStyle::SP_DriveFDIcon};
    case Glyph::Save: return {"document-save", QStyle::SP_DialogSaveButton};
    case Glyph::Lookup: return {"edit-find", QStyle::SP_FileDialogContentsView};
    case Glyph::First: return {"go-first", QStyle::SP_MediaSkipBackward};
    case Glyph::Prior: return {"go-previous", QStyle::SP_MediaSeekBackward};
    case Glyph::Next: return {"go-next", QStyle::SP_MediaSeekForward};
    case Glyph::Last: return {"go-last", QStyle::SP_MediaSkipForward};
    case Glyph::StatusRed: return {"data-error", QStyle::SP_MessageBoxCritical};
    case Glyph::StatusAmber: return {"data-warning", QStyle::SP_MessageBoxWarning};
    case Glyph::StatusGreen: return {"emblem-success", QStyle::SP_DialogApplyButton};
    }
    return {"", QStyle::SP_CustomBase};
}

// Offscreen and bare X sessions name no theme; pick one that is installed.
void chooseTheme()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    for (const char* theme : {"breeze", "Adwaita"}) {
        QIcon::setThemeName(QLatin1String(theme));
        if (QIcon::hasThemeIcon(QStringLiteral("document-new")))
            return;
    }
}

} // namespace

QIcon glyph(Glyph which)
{
    chooseTheme();
    const Source s = sourceOf(which);
    const QIcon themed = QIcon::fromTheme(QLatin1String(s.themeName));
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    if (!themed.isNull() && !themed.pixmap(16).isNull())
        return themed;
    return QApplication::style()->standardIcon(s.fallback);
}

} // namespace ui
