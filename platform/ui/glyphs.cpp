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

QIcon lookUp(Glyph which)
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

} // namespace

// Looking an icon up searches the theme's folders or decodes the style's pictures, so each is
// looked up once per application. The icons are kept on the application object, not in this
// library's statics: a module library may be unloaded before the application goes, and nothing
// of it may run or be referred to after that.
QIcon glyph(Glyph which)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return lookUp(which);
    const QByteArray key = "morva.glyph." + QByteArray::number(int(which));
    const QVariant kept = app->property(key.constData());
    if (kept.isValid())
        return kept.value<QIcon>();
    const QIcon icon = lookUp(which);
    // The variant takes Qt's own type record for QIcon (fromValue would take one instantiated in
    // this library, which the variant must not outlive).
    app->setProperty(key.constData(), QVariant(QMetaType(QMetaType::QIcon), &icon));
    return icon;
}

} // namespace ui
