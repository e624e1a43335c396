/*
 * Gives long runs a millisecond clock: the installed function when one is set, else a steady
 * QElapsedTimer started on the first call, whose first reading is about 0.
 */
#include "widgets/ProgressClock.h"

#include <QElapsedTimer>

namespace progressclock {
namespace {

std::function<qint64()> &replacement()
{
    static std::function<qint64()> clock;
    return clock;
}

}   // namespace

qint64 now()
{
    if (replacement())
        return replacement()();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void set(std::function<qint64()> clock)
{
    replacement() = std::move(clock);
}

}   // namespace progressclock
