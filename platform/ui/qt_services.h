#pragma once
// The Qt implementations installed by default.
#include "platform/ui/services.h"

namespace ui {

class QtMessages : public Messages {
public:
    Answer show(const QString& text, Icon icon, Buttons buttons) override;
};

// Keeps at most one override cursor of its own on Qt's cursor stack.
class QtScreenCursor : public ScreenCursor {
public:
    Cursor current() const override { return m_current; }
    void set(Cursor cursor) override;

private:
    Cursor m_current = Cursor::Default;
    bool m_overriding = false;
};

class QtClipboard : public Clipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
};

} // namespace ui
