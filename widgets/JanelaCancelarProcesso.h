#pragma once

#include "ui_JanelaCancelarProcesso.h"

#include <QDialog>

class LongRuns;
class QTimer;

// The cancellable progress window of long runs. Creating it clears the cancel
// flag of the program's long runs; its cancel button sets the flag and hides
// the window, which stays alive until its opener frees it.
class TFJanelaCancelarProcesso : public QDialog, public Ui::TFJanelaCancelarProcesso {
    Q_OBJECT
public:
    explicit TFJanelaCancelarProcesso(LongRuns &runs, QWidget *parent = nullptr);

    // Puts `text` in LbIndex, the progress text written before each record.
    // The label always holds the latest text but is painted at most every
    // kPaintIntervalMs of the progress clock (widgets/ProgressClock.h): a run
    // of many short records then spends its time on them, not on drawing
    // their numbers.
    void showProgress(const QString &text);
    static constexpr qint64 kPaintIntervalMs = 50;

public slots:
    // Only the cancel button closes the window, so that closing always cancels.
    void reject() override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TimerJanelaTimer();
    void BtCancelarProcessoClick();

    LongRuns &m_runs;
    QTimer *TimerJanela;
    qint64 m_paintedAt;        // when LbIndex was last given a paint
    bool m_paintDue = false;   // that paint has not happened yet
};
