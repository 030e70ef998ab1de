/*
 * Abstract text clipboard, read and written as plain strings.
 */
#pragma once
#include <QString>

namespace ui {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

} // namespace ui
