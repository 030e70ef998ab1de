#pragma once
// A date bound to a field, typed as "dd/mm/yyyy" or picked from a calendar drop-down. An empty
// box stands for null.
#include "platform/ui/db_control.h"

#include <QDateEdit>

namespace ui {

class DBDateEdit : public QDateEdit, public DBControl {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    // The date shown; invalid when the box is empty.
    QDate value() const;

protected:
    void showValue() override;
    void storeValue() override;
    void reapply() override;

private:
    QDate m_typed;
};

} // namespace ui
