// The progress window of long runs under a clock the test moves: its label
// always holds the latest text, and is painted at most once per interval.

#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/ProgressClock.h"
#include "widgets/WindowedLongRuns.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the text the label holds each time it is painted.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QLabel *label) : m_label(label) { label->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint)
            painted << m_label->text();
        return false;
    }
    QStringList painted;

private:
    QLabel *m_label;
};

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        progressclock::set([this] { return now; });
    }
    void TearDown() override { progressclock::set({}); }

    qint64 now = 1'000'000;
};

TEST_F(ProgressWindowTest, PaintsTheLatestTextAtMostOncePerInterval)
{
    WindowedLongRuns runs;
    TFJanelaCancelarProcesso window(runs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintRecorder recorder(window.LbIndex);
    const QSize size = window.LbIndex->size();

    // A hundred records a millisecond apart: the first is painted at once,
    // the next one an interval later; the label holds every text as it comes.
    for (int record = 1; record <= 100; ++record) {
        window.showProgress(QString::number(record));
        EXPECT_EQ(window.LbIndex->text(), QString::number(record));
        QCoreApplication::processEvents();
        ++now;
    }
    const int interval = int(TFJanelaCancelarProcesso::kPaintIntervalMs);
    EXPECT_EQ(recorder.painted, (QStringList{QStringLiteral("1"), QString::number(1 + interval)}));

    // Once the interval has passed, the next text is painted.
    now += interval;
    window.showProgress(QStringLiteral("Tp. equip:1 Dia:12"));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted.value(2), QStringLiteral("Tp. equip:1 Dia:12"));
    EXPECT_EQ(window.LbIndex->size(), size);   // a longer text does not lay the window out again
}

}   // namespace
