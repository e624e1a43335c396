/*
 * Paints a ring with a blue arc that covers m_position percent of it, starting at twelve o'clock
 * and running clockwise. When setStepInterval starts the timer, each tick adds 5 and wraps at 100,
 * so a full turn takes 20 ticks.
 */
#include "widgets/CircularProgress.h"

#include <QPainter>
#include <QTimer>

TCircularProgress::TCircularProgress(QWidget *parent) : QWidget(parent), m_step(new QTimer(this))
{
    // Goes from 95 back to 0, and each step repaints through setPosition.
    connect(m_step, &QTimer::timeout, this, [this] { setPosition((m_position + 5) % 100); });
}

void TCircularProgress::setPosition(int position)
{
    m_position = position;
    update();
}

int TCircularProgress::stepInterval() const
{
    // Returns 0 while the timer is stopped, which matches what setStepInterval takes to mean
    // still.
    return m_step->isActive() ? m_step->interval() : 0;
}

void TCircularProgress::setStepInterval(int milliseconds)
{
    if (milliseconds <= 0) {
        m_step->stop();
        return;
    }
    m_step->start(milliseconds);
}

void TCircularProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves 4 pixels on each side for the 6-pixel pen.
    const int side = qMin(width(), height()) - 8;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 6));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(0, 90, 160), 6, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles are sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -m_position * 360 * 16 / 100);
}
