/*
 * Rebuilds one radio button per item whenever items or columns change, each registered in a
 * QButtonGroup under its index, so the checked id is itemIndex. A user click moves the focus proxy
 * to the chosen button before running chosen and onClick inside the guard.
 */
#include "platform/ui/radio_group.h"

#include "platform/ui/guard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), m_buttons(new QButtonGroup(this))
{
    new QGridLayout(this);
    connectGuarded(m_buttons, &QButtonGroup::idClicked, this, [this](int id) {
        focusChosen();
        guard([&] {
            chosen(id);
            fire(onClick, this);
        });
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

int RadioGroup::itemIndex() const { return m_buttons->checkedId(); }

// The focus goes to the chosen button, or to the first when none is chosen.
void RadioGroup::focusChosen()
{
    QAbstractButton* b = m_buttons->checkedButton();
    if (!b && !m_buttons->buttons().isEmpty())
        b = m_buttons->button(0);
    setFocusProxy(b);
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = m_buttons->button(index)) {
        b->setChecked(true);
        focusChosen();
        return;
    }
    // No item: uncheck whatever is checked.
    m_buttons->setExclusive(false);
    for (QAbstractButton* b : m_buttons->buttons())
        b->setChecked(false);
    m_buttons->setExclusive(true);
    focusChosen();
}

void RadioGroup::click(int index)
{
    if (QAbstractButton* b = m_buttons->button(index))
        b->click();
}

void RadioGroup::rebuild()
{
    const int current = itemIndex();
    for (QAbstractButton* b : m_buttons->buttons())
        delete b;
    auto* grid = static_cast<QGridLayout*>(layout());
    // The row count is the item count divided by the column count, rounded up; item i goes to row
    // i % rows and column i / rows. E.g. 5 items in 2 columns give 3 rows, with item 4 at row 1,
    // column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* button = new QRadioButton(m_items[i], this);
        m_buttons->addButton(button, i);
        grid->addWidget(button, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    setItemIndex(current);
}

} // namespace ui
