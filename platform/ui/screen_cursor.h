#pragma once
// The screen cursor shown during long actions.
namespace ui {

enum class Cursor { Default, Hourglass, SqlWait };

class ScreenCursor {
public:
    virtual ~ScreenCursor() = default;
    virtual Cursor current() const = 0;
    virtual void set(Cursor cursor) = 0;
};

// Shows a cursor for its lifetime and puts back the one shown before, also when an exception
// leaves the scope; nested guards therefore unwind correctly.
class CursorGuard {
public:
    explicit CursorGuard(Cursor cursor);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    ScreenCursor* m_target;
    Cursor m_previous;
};

} // namespace ui
