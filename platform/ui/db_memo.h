#pragma once
// A multi-line text bound to a field; Enter starts a new line.
#include "platform/ui/db_control.h"

#include <QPlainTextEdit>

namespace ui {

class DBMemo : public QPlainTextEdit, public DBControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

protected:
    void showValue() override;
    void storeValue() override;
    void reapply() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_typed;
    int m_cursor = 0;
};

} // namespace ui
