#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QTimer;

namespace Ui {
class TFJanelaCancelarProcesso;
}

// The cancellable progress window of long runs. Creating it clears the
// program-wide cProcessoCancelado; its cancel button sets the flag and hides
// the window, which stays alive until its opener frees it.
class TFJanelaCancelarProcesso : public QDialog {
    Q_OBJECT
public:
    explicit TFJanelaCancelarProcesso(QWidget *parent = nullptr);
    ~TFJanelaCancelarProcesso() override;

    QLabel *LbIndex;   // the progress text, written through showProgress before each record

    // Puts `text` in LbIndex. The label always holds the latest text but is
    // painted at most every kPaintIntervalMs of the progress clock
    // (widgets/ProgressClock.h): a run of many short records then spends its
    // time on them, not on drawing their numbers.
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

    std::unique_ptr<Ui::TFJanelaCancelarProcesso> ui;
    QTimer *TimerJanela;
    qint64 m_paintedAt;        // when LbIndex was last given a paint
    bool m_paintDue = false;   // that paint has not happened yet
};

// The one progress window of the program (one workbook export runs at a time),
// set and freed by the export that opens it.
extern TFJanelaCancelarProcesso *FJanelaCancelarProcesso;
// Program-wide, as only one long run goes at a time: cleared when a progress
// window is created, set by its cancel button; the long loops poll it.
extern bool cProcessoCancelado;
