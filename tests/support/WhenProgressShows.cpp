/*
 * Watches a progress window's label with a zero-interval timer, which fires whenever events are
 * processed, and runs the step once on the first match. Meanwhile the progress clock is replaced
 * by one that gains a second at each reading; the destructor clears it.
 */
#include "tests/support/WhenProgressShows.h"

#include "tests/support/TestContext.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/ProgressClock.h"

#include <QLabel>

namespace testsupport {

WhenProgressShows::WhenProgressShows(const QString &label, std::function<void()> step) : m_step(std::move(step))
{
    // Readings go 1000, 2000, 3000 and so on, so a whole second has passed between any two
    // readings the run takes.
    progressclock::set([moment = qint64(0)]() mutable { return moment += 1000; });
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this, label] {
        const TFJanelaCancelarProcesso *progress = progressWindow();
        if (progress && progress->LbIndex->text() == label) {
            // The timer stops before the step runs, so a step that processes events cannot trigger
            // it a second time.
            m_timer.stop();
            m_happened = true;
            m_step();
        }
    });
    m_timer.start();
}

WhenProgressShows::~WhenProgressShows()
{
    progressclock::set({});
}

}   // namespace testsupport
