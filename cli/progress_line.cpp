/*
 * Keeps the width of the last text shown, so show() pads over a longer earlier line and clear()
 * blanks exactly that many columns; both do nothing unless stdout was a terminal at construction.
 */
#include "cli/progress_line.h"

#include "cli/cli.h"

#include <cstdio>
#include <unistd.h>

namespace morva::cli {

ProgressLine::ProgressLine() : m_enabled(::isatty(fileno(stdout)) == 1) {}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(const QString& text)
{
    if (!m_enabled)
        return;
    // Spaces cover what is left of a longer line before.
    print(stdout, '\r' + text.leftJustified(m_width));
    std::fflush(stdout);
    m_width = text.size();
}

void ProgressLine::clear()
{
    if (!m_enabled || m_width == 0)
        return;
    print(stdout, '\r' + QString(m_width, ' ') + '\r');
    std::fflush(stdout);
    m_width = 0;
}

} // namespace morva::cli
