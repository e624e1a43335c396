#pragma once

// Runs a step once, while a long run processes pending messages, as soon as
// the progress window shows a given text: the user's cancel at a chosen
// record, a window closed or a database lost halfway. While it waits, the
// progress clock moves on by a whole second at each reading, so that the run
// lets pending messages through before every record and the step comes at
// the chosen one.
//
//   testsupport::WhenProgressShows cancel(QStringLiteral("Roteiro:R2"), [] { testsupport::longRuns().setCancelled(true); });
//   window.BtRelatVistorias->click();

#include <QString>
#include <QTimer>
#include <functional>

namespace testsupport {

class WhenProgressShows {
public:
    WhenProgressShows(const QString &label, std::function<void()> step);
    ~WhenProgressShows();
    WhenProgressShows(const WhenProgressShows &) = delete;
    WhenProgressShows &operator=(const WhenProgressShows &) = delete;
    bool happened() const { return m_happened; }

private:
    QTimer m_timer;
    std::function<void()> m_step;
    bool m_happened = false;
};

}   // namespace testsupport
