#pragma once
// Panels, bevels and labels of the suite's layouts.
#include <QFrame>
#include <QLabel>

namespace ui {

enum class BevelKind { None, Raised, Lowered };

class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    // A colour of its own (the layouts' "own background"); invalid uses the parent's.
    void setColor(const QColor& color);
    void setBevel(BevelKind outer, BevelKind inner = BevelKind::None);
};

// A thin rule: the line under a tool bar (shape "bottom line").
class Bevel : public QFrame {
    Q_OBJECT
public:
    explicit Bevel(QWidget* parent = nullptr);
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);
    void setFontColor(const QColor& color);
};

} // namespace ui
