#pragma once
// TNumEdit: a one-line edit for a number with a fixed count of decimals. Focused, the user
// edits a plain number whose keystrokes (and pastes) are filtered so that the text always reads
// as a number with at most Decimals decimals; unfocused it paints the number formatted, with
// thousands separators when ShowSeparator is on. Leaving it checks MinValue..MaxValue (unless
// both are 0): out of range, OnOutOfRange runs (or a beep sounds), the focus stays and OnExit
// does not run. The decimal separator is the locale's (data::formats()).
#include "platform/ui/focus_control.h"

#include <QLineEdit>

class TNumEdit : public QLineEdit, public ui::FocusControl {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double v) { m_maxValue = v; }
    double minValue() const { return m_minValue; }
    void setMinValue(double v) { m_minValue = v; }
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool on);
    double value() const;
    void setValue(double value);
    // The text painted while the edit has no focus.
    QString displayText() const;

    ui::Notify onOutOfRange;
    ui::Notify onChange;
    ui::KeyEvent onKeyDown;
    ui::KeyPressEvent onKeyPress;

    void doEnter(QWidget* self) override;
    void doExit(QWidget* self) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool inRange() const;
    void typed(QChar key);
    void pasteChecked();
    QString fixedText(double value) const;

    Qt::Alignment m_alignment = Qt::AlignRight;
    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_selectOnClick = false;
    QString m_lastGood;
};
