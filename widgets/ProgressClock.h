#pragma once

// The clock long runs are timed by, in milliseconds: how often the progress
// window paints its text and how often a run lets pending messages be
// processed between its records. Tests put their own clock in its place to
// move time themselves.

#include <QtGlobal>
#include <functional>

namespace progressclock {

qint64 now();
// Puts `clock` in place of the steady clock; an empty one puts the steady clock back.
void set(std::function<qint64()> clock);

}   // namespace progressclock
