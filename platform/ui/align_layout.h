#pragma once
// Docking of the suite's layouts: a child aligned to the top, bottom, left or right of its
// parent takes the whole width (or height) left over at that edge, in the order the children
// were aligned; a client child fills what remains. Children left unaligned keep the geometry
// they were given.
#include <QLayout>
#include <QList>

namespace ui {

enum class Align { Top, Bottom, Left, Right, Client };

// Docks child in its parent; extent is its height (top, bottom) or width (left, right) in
// design pixels, unused for Client.
void align(QWidget* child, Align where, int extent = 0);

class AlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit AlignLayout(QWidget* parent);
    ~AlignLayout() override;

    void add(QWidget* child, Align where, int extent);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Align where;
        int extent;
    };
    QList<Entry> m_items;
};

} // namespace ui
