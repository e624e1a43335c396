/*
 * Paints one image scaled to the widget with its aspect ratio kept and centred, repaints whenever
 * setImage replaces it, and turns left-button double clicks into doubleClicked.
 */
#include "widgets/PhotoBox.h"

#include <QMouseEvent>
#include <QPainter>

PhotoBox::PhotoBox(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PhotoBox::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void PhotoBox::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QSize size = m_image.size();
    // Example: a 400x300 image in a 1000x500 box is limited by the height and becomes 666x500,
    // which is then centred.
    size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

void PhotoBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // The base handler still runs, so the event goes on as usual.
    QWidget::mouseDoubleClickEvent(event);
}
