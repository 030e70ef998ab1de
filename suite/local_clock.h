#pragma once
// The local computer's clock as the module reads it. Tests put a fixed clock in its place.
#include <QDateTime>
#include <functional>

namespace morva::module {

using Clock = std::function<QDateTime()>;

QDateTime localNow();
// Replaces the clock; an empty function returns to the real one.
void setLocalClock(Clock clock);

} // namespace morva::module
