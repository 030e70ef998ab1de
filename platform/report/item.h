#pragma once
// An item of a band: a label, a data text bound to a field, a memo, a line, a filled
// rectangle, a picture or a piece of system data. Geometry is in millimetres from the band's
// top left corner (units() converts report units).
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <optional>

namespace report {

enum class ItemKind { Label, DBText, Memo, Line, Rect, Picture, SysData };
enum class SysData { DateTime, PageNumber, PageCount, PageNumberOfCount };

class Item {
public:
    Item(ItemKind kind, const QString& name) : m_kind(kind), m_name(name) {}

    ItemKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    double left = 0, top = 0, width = 0, height = 0; // mm
    bool visible = true;
    int tag = 0;

    // Texts (label, data text, memo, system data).
    QString family = QStringLiteral("Arial");
    double points = 10;
    bool bold = false, italic = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Width follows the text (labels and system data); off clips the text to the width.
    bool autoSize = true;
    // The item's right edge sits on the band's right edge.
    bool alignToBandRight = false;
    // A background behind the text; transparent when invalid.
    QColor background;

    QString caption;       // label
    QString fieldName;     // data text, memo (a memo without a field shows caption)
    QString displayFormat; // data text: "0.0 Cº", "#,##0.00", "dd/mm/yyyy", ...
    SysData sysData = SysData::DateTime;

    // Line: a horizontal rule at top, across the band when width is 0. Rect: filled with fill,
    // outlined only when outline is on.
    QColor fill = Qt::black;
    bool outline = false;
    double penMm = 0.2;

    // Picture, drawn in its box: stretched (keepAspect keeps the proportions) or at its own
    // size; centred in the box or at its top left.
    QImage picture;
    bool stretch = true, keepAspect = false, centre = false;
    // Bytes of any image format Qt reads (a database's logo column); false when unreadable,
    // which leaves the picture empty.
    bool loadPicture(const QByteArray& bytes);
    bool loadPictureFile(const QString& path);

    QFont font() const;
    const QFontMetricsF& metrics() const;

private:
    ItemKind m_kind;
    QString m_name;
    struct FontCache {
        QString family;
        double points;
        bool bold, italic;
        QFont font;
        QFontMetricsF metrics;
    };
    mutable std::optional<FontCache> m_font;
};

} // namespace report
