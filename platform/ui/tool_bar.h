#pragma once
// A tool bar: controls side by side from the left, in the order added, with dividers.
#include <QWidget>

class QHBoxLayout;

namespace ui {

class ToolBar : public QWidget {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    // Appends a control; it becomes a child of the bar.
    void addControl(QWidget* control);

private:
    QHBoxLayout* m_row;
};

// A divider between tool-bar buttons, width in design pixels.
class ToolSeparator : public QWidget {
    Q_OBJECT
public:
    explicit ToolSeparator(int width, QWidget* parent = nullptr);
};

} // namespace ui
