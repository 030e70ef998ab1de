#pragma once
// A titled group of radio buttons in columns, filled column by column; at most one is chosen.
#include "platform/ui/focus_control.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace ui {

class RadioGroup : public QGroupBox, public FocusControl {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    void setColumns(int columns);
    int columns() const { return m_columns; }
    // -1 when none is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

    // A choice by the user (or a programmatic click()).
    Notify onClick;
    // Clicks the button of an item, as the user would.
    void click(int index);

protected:
    // Called for the user's choice, before onClick.
    virtual void chosen(int) {}

private:
    void rebuild();
    void focusChosen();

    QStringList m_items;
    int m_columns = 1;
    QButtonGroup* m_buttons;
};

} // namespace ui
