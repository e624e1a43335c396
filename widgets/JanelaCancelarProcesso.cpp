#include "widgets/JanelaCancelarProcesso.h"

#include "logic/LongRuns.h"
#include "widgets/ErrorReport.h"
#include "widgets/ProgressClock.h"

#include <QEvent>
#include <QLayout>
#include <QStyle>
#include <QTimer>
#include <limits>

TFJanelaCancelarProcesso::TFJanelaCancelarProcesso(LongRuns &runs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_runs(runs), TimerJanela(new QTimer(this)), m_paintedAt(std::numeric_limits<qint64>::min() / 2)
{
    setupUi(this);
    // The window has a fixed size, and so has the label in it: a new text
    // then repaints the label without laying the window out again.
    layout()->activate();
    LbIndex->setFixedSize(LbIndex->size());
    LbIndex->installEventFilter(this);
    Imagem->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48));
    BtCancelarProcesso->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_runs.setCancelled(false);
    TimerJanela->setObjectName(QStringLiteral("TimerJanela"));

    connect(BtCancelarProcesso, &QToolButton::clicked, this,
            errors::guarded(this, &TFJanelaCancelarProcesso::BtCancelarProcessoClick));
    connect(TimerJanela, &QTimer::timeout, this, errors::guarded(this, &TFJanelaCancelarProcesso::TimerJanelaTimer));
    TimerJanela->start(1000);
}

void TFJanelaCancelarProcesso::showProgress(const QString &text)
{
    // A paint that is due keeps the label open to it until it is painted, the
    // next time pending messages are processed; enabling it repaints it.
    const qint64 moment = progressclock::now();
    if (!m_paintDue && moment - m_paintedAt >= kPaintIntervalMs) {
        m_paintedAt = moment;
        m_paintDue = true;
    }
    LbIndex->setUpdatesEnabled(m_paintDue);
    LbIndex->setText(text);
}

bool TFJanelaCancelarProcesso::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LbIndex && event->type() == QEvent::Paint)
        m_paintDue = false;
    return QDialog::eventFilter(watched, event);
}

void TFJanelaCancelarProcesso::TimerJanelaTimer()
{
    const int position = AdvEstadoProcesso->position() + 5;
    AdvEstadoProcesso->setPosition(position >= 90 ? 5 : position);
}

void TFJanelaCancelarProcesso::BtCancelarProcessoClick()
{
    m_runs.setCancelled(true);
    TimerJanela->stop();
    hide();
}
