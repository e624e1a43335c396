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

    QLabel *LbIndex;   // the caller writes its progress here before each record

public slots:
    // Only the cancel button closes the window, so that closing always cancels.
    void reject() override {}

private:
    void TimerJanelaTimer();
    void BtCancelarProcessoClick();

    std::unique_ptr<Ui::TFJanelaCancelarProcesso> ui;
    QTimer *TimerJanela;
};

// The one progress window of the program (one workbook export runs at a time),
// set and freed by the export that opens it.
extern TFJanelaCancelarProcesso *FJanelaCancelarProcesso;
// Program-wide, as only one long run goes at a time: cleared when a progress
// window is created, set by its cancel button; the long loops poll it.
extern bool cProcessoCancelado;
