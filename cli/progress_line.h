#pragma once
// A progress report on one terminal line, rewritten in place; silent when stdout is not a
// terminal, so that logs and pipes get only the result.
#include <QString>

namespace morva::cli {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine(); // clears the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool enabled() const { return m_enabled; }
    void show(const QString& text);
    void clear();

private:
    bool m_enabled;
    qsizetype m_width = 0;
};

} // namespace morva::cli
