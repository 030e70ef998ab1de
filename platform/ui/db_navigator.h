#pragma once
// Buttons that act on a data source's data set: insert a record, delete the current one.
#include "platform/db/fwd.h"
#include <QWidget>

class QToolButton;

namespace ui {

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    void setDataSource(db::DataSource* source) { m_source = source; }
    QToolButton* insertButton() const { return m_insert; }
    QToolButton* deleteButton() const { return m_delete; }

private:
    db::DataSource* m_source = nullptr;
    QToolButton* m_insert;
    QToolButton* m_delete;
};

} // namespace ui
